/*
 * Turns script text into a list of Commands, stopping at the first bad line with its number and a
 * message. parseScript cuts the text into lines, drops comments and gives each line to a
 * LineParser, which splits it into tokens, picks a method by the first word and fills in one
 * Command. Durations are turned into frames at 60 per second with integer arithmetic, so a script
 * gives the same counts on every run. The ad name lookups at the end are shared with the `--ads`
 * option.
 */
#include "script.h"

#include <charconv>
#include <cmath>

#include "engine/printable.h"
#include "java_side.h"

namespace cli {

namespace {

constexpr std::int64_t kMaxFrames = 1'000'000'000;  // one command: about six months of play
constexpr double kMaxCoordinate = 1e7;
constexpr int kMaxDragSteps = 100'000;

// The text is a view into the line, so a token is valid only as long as the script text is. The
// offset lets restAfter go back to the line as written, with its inner spaces.
struct Token {
    std::string_view text;
    std::size_t end;  // offset just past it in the line
};

// For "tap 10 20" the tokens end at offsets 3, 6 and 9.
std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave i equal to start, and no empty token is made.
        if (i > start) out.push_back({line.substr(start, i - start), i});
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool isDigits(std::string_view s) {
    // Without this an empty string would pass, and a lone "-" would count as a number in
    // isDecimal.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "12", "-3.5", ".25", "4." — decimal only: no exponent, no hex, no "inf".
bool isDecimal(std::string_view s, bool allowSign) {
    if (allowSign && !s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
    const std::size_t dot = s.find('.');
    if (dot == std::string_view::npos) return isDigits(s);
    const std::string_view whole = s.substr(0, dot), frac = s.substr(dot + 1);
    if (whole.empty() && frac.empty()) return false;
    // Either side of the dot may be empty but not both, so "." is refused. "1.2.3" fails because
    // its fraction "2.3" still holds a dot.
    return (whole.empty() || isDigits(whole)) && (frac.empty() || isDigits(frac));
}

std::optional<float> parseCoordinate(std::string_view s) {
    if (!isDecimal(s, true)) return std::nullopt;
    // isDecimal allows a leading '+', but from_chars does not. Reading s[0] is fine because
    // isDecimal has already refused an empty string.
    if (s[0] == '+') s.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The range is tested on the double, before it is narrowed to float.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) ||
        std::fabs(v) > kMaxCoordinate)
        return std::nullopt;
    return static_cast<float>(v);
}

std::optional<std::int64_t> parseCount(std::string_view s, std::int64_t max) {
    // Eighteen digits always fit in 64 bits, so from_chars below cannot overflow and its result
    // needs no check. Leading zeros count towards the eighteen.
    if (!isDigits(s) || s.size() > 18) return std::nullopt;
    std::int64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    if (v > max) return std::nullopt;
    return v;
}

// Script text in an error: escaped and cut, so a binary or huge token stays one short line.
using engine::printable;

// Parses one line and is then thrown away. The caller must ask empty() first, because parse reads
// the first token without checking that there is one. Each command method checks its token count
// before it uses arg(), fills cmd_, and reports trouble through fail().
class LineParser {
  public:
    LineParser(std::string_view line, int number) : line_(line), number_(number) {
        tokens_ = tokenize(line);
    }

    bool empty() const { return tokens_.empty(); }

    // The command, or false with `error` set.
    bool parse(Command* out, std::string* error) {
        // Set before any method runs, since fail() writes through it.
        error_ = error;
        cmd_ = Command{};
        cmd_.line = number_;
        const std::string_view name = tokens_[0].text;
        bool ok = false;
        if (name == "wait")
            ok = wait();
        else if (name == "frames")
            ok = frames();
        else if (name == "down")
            ok = point(Command::Kind::Down, "down X Y");
        else if (name == "move")
            ok = point(Command::Kind::Move, "move X Y");
        else if (name == "up")
            ok = point(Command::Kind::Up, "up X Y");
        else if (name == "tap")
            ok = point(Command::Kind::Tap, "tap X Y");
        else if (name == "drag")
            ok = drag();
        else if (name == "key")
            ok = key();
        else if (name == "background")
            ok = bare(Command::Kind::Background);
        else if (name == "foreground")
            ok = bare(Command::Kind::Foreground);
        else if (name == "ad")
            ok = ad();
        else if (name == "java")
            ok = java();
        else if (name == "dump")
            ok = bare(Command::Kind::Dump);
        else if (name == "state")
            ok = bare(Command::Kind::State);
        else if (name == "screenshot")
            ok = screenshot();
        else
            return fail("unknown command " + printable(name));
        // Copied out only on success, so a failed line leaves the caller's Command as it was.
        if (ok) *out = std::move(cmd_);
        return ok;
    }

  private:
    bool fail(std::string message) {
        *error_ = std::move(message);
        return false;
    }
    bool arity(std::size_t min, std::size_t max, const char* usage) {
        // The command word is not counted: "tap 10 20" has n = 2.
        const std::size_t n = tokens_.size() - 1;
        if (n < min || n > max) return fail(std::string("expected \"") + usage + "\"");
        return true;
    }
    // Token 0 is the command word, so the first argument is arg(1). The index is not checked here.
    std::string_view arg(std::size_t i) const { return tokens_[i].text; }
    // The rest of the line after token i, as written (it may hold spaces).
    std::string_view restAfter(std::size_t i) const { return trim(line_.substr(tokens_[i].end)); }

    // Stored as a Frames command, so "wait 0.5" and "frames 30" come out the same.
    bool wait() {
        if (!arity(1, 1, "wait SECONDS")) return false;
        const std::optional<std::int64_t> f = secondsToFrames(arg(1));
        if (!f)
            return fail("wait needs seconds as a non-negative decimal, not " + printable(arg(1)));
        // secondsToFrames returns a count even for absurd lengths, so the limit is applied here,
        // with its own message.
        if (*f > kMaxFrames) return fail("wait " + printable(arg(1)) + " is too long");
        cmd_.kind = Command::Kind::Frames;
        cmd_.frames = *f;
        return true;
    }

    bool frames() {
        if (!arity(1, 1, "frames N")) return false;
        const std::optional<std::int64_t> n = parseCount(arg(1), kMaxFrames);
        if (!n) return fail("frames needs a whole number of frames, not " + printable(arg(1)));
        cmd_.kind = Command::Kind::Frames;
        cmd_.frames = *n;
        return true;
    }

    // Reads the tokens `first` and `first + 1`; the caller has made sure that both exist.
    bool coordinates(std::size_t first, engine::Vec2* p) {
        const std::optional<float> x = parseCoordinate(arg(first));
        const std::optional<float> y = parseCoordinate(arg(first + 1));
        if (!x) return fail("not a coordinate: " + printable(arg(first)));
        if (!y) return fail("not a coordinate: " + printable(arg(first + 1)));
        *p = {*x, *y};
        return true;
    }

    bool point(Command::Kind kind, const char* usage) {
        // The count must be checked first: coordinates() would otherwise index past the tokens.
        if (!arity(2, 2, usage) || !coordinates(1, &cmd_.a)) return false;
        cmd_.kind = kind;
        return true;
    }

    bool drag() {
        if (!arity(4, 6, "drag X1 Y1 X2 Y2 [STEPS] [SECONDS]")) return false;
        if (!coordinates(1, &cmd_.a) || !coordinates(3, &cmd_.b)) return false;
        cmd_.kind = Command::Kind::Drag;
        // The defaults are ten steps over 30 frames, which is half a second.
        cmd_.steps = 10;
        cmd_.frames = 30;
        // The size includes the command word, so more than 5 tokens means STEPS was given and more
        // than 6 means SECONDS too. SECONDS cannot be given alone: in "drag 0 0 9 9 0.5" the 0.5
        // is read as STEPS and refused.
        if (tokens_.size() > 5) {
            const std::optional<std::int64_t> steps = parseCount(arg(5), kMaxDragSteps);
            // parseCount lets 0 through, so it is refused here. SECONDS may be 0.
            if (!steps || *steps < 1)
                return fail("drag needs at least one step, not " + printable(arg(5)));
            cmd_.steps = static_cast<int>(*steps);
        }
        if (tokens_.size() > 6) {
            const std::optional<std::int64_t> f = secondsToFrames(arg(6));
            if (!f || *f > kMaxFrames)
                return fail("drag needs seconds as a non-negative decimal, not " +
                            printable(arg(6)));
            cmd_.frames = *f;
        }
        return true;
    }

    bool key() {
        if (!arity(1, 1, "key back|CODE")) return false;
        cmd_.kind = Command::Kind::Key;
        if (arg(1) == "back") {
            // Kept as an ordinary code, so "key back" and "key 6" give the same command.
            cmd_.key = 6;
            return true;
        }
        // The limit keeps the cast to int below lossless.
        const std::optional<std::int64_t> code = parseCount(arg(1), 1 << 30);
        if (!code) return fail("key needs \"back\" or a key code, not " + printable(arg(1)));
        cmd_.key = static_cast<int>(*code);
        return true;
    }

    bool bare(Command::Kind kind) {
        if (tokens_.size() != 1) return fail(printable(arg(0)) + " takes no arguments");
        cmd_.kind = kind;
        return true;
    }

    bool source(std::size_t i) {
        const std::optional<AdSource> s = adSourceByName(arg(i));
        if (!s) return fail("ad source must be admob or java, not " + printable(arg(i)));
        cmd_.source = *s;
        return true;
    }

    // The second word picks the form, and each form checks its own token count because they
    // differ. Only "callback" takes free text.
    bool ad() {
        if (tokens_.size() < 2) return fail("expected \"ad load|fail|callback|reward ...\"");
        const std::string_view op = arg(1);
        if (op == "load" || op == "fail") {
            if (tokens_.size() != 4)
                return fail("expected \"ad " + std::string(op) + " SOURCE KIND\"");
            if (!source(2)) return false;
            const std::optional<engine::AdKind> kind = adKindByName(arg(3));
            if (!kind)
                return fail("ad kind must be banner, full or rewarded, not " + printable(arg(3)));
            cmd_.kind = op == "load" ? Command::Kind::AdLoad : Command::Kind::AdFail;
            cmd_.adKind = *kind;
            return true;
        }
        if (op == "callback") {
            if (tokens_.size() < 3) return fail("expected \"ad callback NAME\"");
            cmd_.kind = Command::Kind::AdCallback;
            // Everything after "callback" is kept, inner spaces included; blanks at either end are
            // trimmed.
            cmd_.text = std::string(restAfter(1));
            return true;
        }
        if (op == "reward") {
            if (tokens_.size() != 3) return fail("expected \"ad reward admob|java\"");
            if (!source(2)) return false;
            cmd_.kind = Command::Kind::AdReward;
            return true;
        }
        return fail("unknown ad command " + printable(op) + " (load, fail, callback or reward)");
    }

    bool java() {
        if (tokens_.size() != 3 || arg(1) != "missing")
            return fail("expected \"java missing METHOD|all\"");
        // Method names are checked while parsing, so a misspelt one stops the script here with its
        // line number.
        if (arg(2) != "all" && !isJavaMethod(arg(2)))
            return fail(std::string(kJavaClass) + " has no method " + printable(arg(2)));
        cmd_.kind = Command::Kind::JavaMissing;
        cmd_.text = std::string(arg(2));
        return true;
    }

    bool screenshot() {
        if (tokens_.size() < 2) return fail("expected \"screenshot FILE\"");
        cmd_.kind = Command::Kind::Screenshot;
        // A file name may hold spaces: "screenshot my shot.png" gives "my shot.png". It cannot
        // hold a '#', because parseScript has already cut the line there.
        cmd_.text = std::string(restAfter(0));
        return true;
    }

    std::string_view line_;
    int number_;
    std::vector<Token> tokens_;
    Command cmd_;
    std::string* error_ = nullptr;
};

}  // namespace

bool Script::hasScreenshot() const {
    for (const Command& c : commands)
        if (c.kind == Command::Kind::Screenshot) return true;
    return false;
}

// Works on digits, not floating point, and rounds up to whole frames. "0.1" is 100,000
// microseconds, times 60 is 6,000,000, exactly 6 frames. "0.51" gives 30,600,000, which is 30
// frames with a remainder, so 31. Text that is not a plain unsigned decimal gives nullopt.
std::optional<std::int64_t> secondsToFrames(std::string_view text) {
    if (!isDecimal(text, false)) return std::nullopt;
    const std::size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view frac =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    // Leading zeros are gone by now, so more than ten digits really is a huge number. The result
    // is just over the limit, which callers compare against. Ten digits or fewer come to under 6 *
    // 10^17 after the scaling below, which fits in 64 bits.
    if (whole.size() > 10) return kMaxFrames + 1;  // far too long either way
    std::int64_t micros = 0;
    for (char c : whole) micros = micros * 10 + (c - '0');
    bool beyond = false;  // a non-zero digit past the sixth decimal
    // Always takes six places, filling with zeros: ".5" adds 500000.
    for (std::size_t i = 0; i < 6; ++i)
        micros = micros * 10 + (i < frac.size() ? frac[i] - '0' : 0);
    for (std::size_t i = 6; i < frac.size(); ++i)
        if (frac[i] != '0') beyond = true;
    const std::int64_t scaled = micros * 60;
    std::int64_t frames = scaled / 1'000'000;
    // Any leftover counts as a whole frame, so a wait above zero is never lost: "0.0000001" has 0
    // microseconds, but `beyond` makes it 1 frame.
    if (scaled % 1'000'000 != 0 || beyond) ++frames;
    return frames;
}

std::optional<Script> parseScript(std::string_view text, ScriptError* error) {
    Script script;
    int number = 0;
    std::size_t pos = 0;
    // Equality is allowed so that the text after the last newline is still seen, even when empty.
    // "wait 1\n" gives a second, empty line, and then pos becomes size + 1 and the loop ends.
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // an editor.
        ++number;
        // Lets scripts with CRLF line ends through; the tokenizer does not treat '\r' as a blank.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A '#' starts a comment wherever it stands, even inside a word; there is no quoting.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        LineParser parser(line, number);
        if (parser.empty()) continue;
        Command cmd;
        std::string message;
        if (!parser.parse(&cmd, &message)) {
            // The caller may pass null if it only needs to know that parsing failed. Commands read
            // before the bad line are dropped.
            if (error) *error = {number, std::move(message)};
            return std::nullopt;
        }
        script.commands.push_back(std::move(cmd));
    }
    return script;
}

// Names match exactly, in lower case; callers turn nullopt into their own error message.
std::optional<engine::AdKind> adKindByName(std::string_view name) {
    if (name == "banner") return engine::AdKind::Banner;
    if (name == "full") return engine::AdKind::Full;
    if (name == "rewarded") return engine::AdKind::Rewarded;
    return std::nullopt;
}

std::optional<AdSource> adSourceByName(std::string_view name) {
    if (name == "admob") return AdSource::Admob;
    if (name == "java") return AdSource::Java;
    return std::nullopt;
}

}  // namespace cli
