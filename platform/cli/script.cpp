/*
 * Turns script text into a Script in one pass. parseScript cuts the text into lines, drops
 * comments and gives each remaining line to a fresh LineParser, which fills in the header or
 * builds one Command. A parser method that fails leaves its message through error_, and
 * parseScript adds the line number and stops at that first mistake. Rules that span lines live in
 * parseScript: header before commands, launch lines before timed ones, nothing after the end line.
 * It also runs a frame clock over the commands, so that `at` and `end` can't name a frame already
 * passed.
 */
#include "script.h"

#include <charconv>
#include <cmath>

#include "engine/printable.h"
#include "java_side.h"

namespace cli {

namespace {

// Positions on the clock, as in `at`, `end` and `kept-from`, may be a thousand times larger, since
// they add up many commands.
constexpr std::int64_t kMaxFrames = 1'000'000'000;  // one command: about six months of play
// Below 2^24, so a whole-number coordinate stays exact when it is narrowed to float.
constexpr double kMaxCoordinate = 1e7;
constexpr int kMaxDragSteps = 100'000;

// The text is a view into the line, which must outlive the token.
struct Token {
    std::string_view text;
    std::size_t end;  // offset just past it in the line
};

std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Trailing blanks leave start equal to i, and this test keeps them from adding an empty
        // token. "tap 10 20" gives three tokens, with ends 3, 6 and 9.
        if (i > start) out.push_back({line.substr(start, i - start), i});
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Refuses signs as well as the empty string, which lets parseCount skip those cases.
bool isDigits(std::string_view s) {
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
    // A lone "." has no digits on either side. A second dot, as in "1.2.3", lands in frac and
    // fails isDigits.
    if (whole.empty() && frac.empty()) return false;
    return (whole.empty() || isDigits(whole)) && (frac.empty() || isDigits(frac));
}

std::optional<float> parseCoordinate(std::string_view s) {
    if (!isDecimal(s, true)) return std::nullopt;
    // from_chars accepts a leading minus but no plus. Reading s[0] is fine here because isDecimal
    // has refused an empty string.
    if (s[0] == '+') s.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) ||
        std::fabs(v) > kMaxCoordinate)
        return std::nullopt;
    return static_cast<float>(v);
}

// Reads an unsigned count from 0 to max inclusive. Leading zeros are allowed but count toward the
// length limit.
std::optional<std::int64_t> parseCount(std::string_view s, std::int64_t max) {
    // Eighteen digits always fit in 64 signed bits, so the conversion below can't overflow and its
    // result needs no check.
    if (!isDigits(s) || s.size() > 18) return std::nullopt;
    std::int64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    if (v > max) return std::nullopt;
    return v;
}

// Script text in an error: escaped and cut, so a binary or huge token stays one short line.
using engine::printable;

// Decides which lines go to parseHeader, which treats the last name as its default. A name added
// here needs its own branch there, or it would be read as kept-from.
bool isHeaderLine(std::string_view name) {
    return name == "recording" || name == "pack" || name == "seed" || name == "window" ||
           name == "store" || name == "kept-from";
}

// Parses a single line and is used once, since parse may erase tokens and moves the command out.
// It holds views into the script text, so that text must outlive it. The public methods set error_
// before calling the private ones, which report through fail.
class LineParser {
  public:
    LineParser(std::string_view line, int number) : line_(line), number_(number) {
        tokens_ = tokenize(line);
    }

    bool empty() const { return tokens_.empty(); }
    // Valid only when empty() is false, as there must be a first token.
    std::string_view name() const { return tokens_[0].text; }

    // A line of the header into `header`; false with `error` set.
    bool parseHeader(Header* header, std::string* error) {
        // Both pointers must be set before the dispatch: the methods below write through them
        // without a null check.
        error_ = error;
        header_ = header;
        const std::string_view n = name();
        if (n == "recording") return recording();
        if (n == "pack") return pack();
        if (n == "seed") return seed();
        if (n == "window") return window();
        if (n == "store") return store();
        return keptFrom();
    }

    // `end FRAME`: the frame, or nothing with `error` set.
    std::optional<std::int64_t> parseEnd(std::string* error) {
        error_ = error;
        if (!arity(1, 1, "end FRAME")) return std::nullopt;
        const std::optional<std::int64_t> f = parseCount(arg(1), kMaxFrames * 1000);
        if (!f) fail("end needs a frame number, not " + printable(arg(1)));
        return f;
    }

    // The command, or false with `error` set.
    bool parse(Command* out, std::string* error) {
        error_ = error;
        cmd_ = Command{};
        cmd_.line = number_;
        if (name() == "at") {
            if (tokens_.size() < 3) return fail("expected \"at FRAME COMMAND\"");
            // `at launch` sets this mark and leaves cmd_.at unset; parseScript keeps such commands
            // off the clock.
            cmd_.atLaunch = arg(1) == "launch";
            if (!cmd_.atLaunch) cmd_.at = parseCount(arg(1), kMaxFrames * 1000);
            if (!cmd_.atLaunch && !cmd_.at)
                return fail("at needs a frame number or launch, not " + printable(arg(1)));
            // These words are known, but only at the start of a line. Catching them here gives a
            // clearer message than the unknown-command error below.
            if (tokens_[2].text == "at" || tokens_[2].text == "end" ||
                isHeaderLine(tokens_[2].text))
                return fail("at FRAME takes a command, not " + printable(tokens_[2].text));
            // With the prefix gone, the methods below find their arguments at the same places
            // either way: "at 90 tap 5 6" becomes tap with 5 as arg(1). The end offsets still
            // refer to the whole line, so restAfter keeps working.
            tokens_.erase(tokens_.begin(), tokens_.begin() + 2);
        }
        // Must be read after the erase above, so that it is the command word and not "at".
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
        else if (name == "open")
            ok = open();
        else
            return fail("unknown command " + printable(name));
        // The caller's command is written only on success; after a failure it is left untouched.
        if (ok) *out = std::move(cmd_);
        return ok;
    }

  private:
    // Returns false so that a bool method can report and leave in one statement.
    bool fail(std::string message) {
        *error_ = std::move(message);
        return false;
    }
    // Counts the arguments without the command word, both bounds inclusive. Run it before arg,
    // which doesn't check its index.
    bool arity(std::size_t min, std::size_t max, const char* usage) {
        const std::size_t n = tokens_.size() - 1;
        if (n < min || n > max) return fail(std::string("expected \"") + usage + "\"");
        return true;
    }
    std::string_view arg(std::size_t i) const { return tokens_[i].text; }
    // The rest of the line after token i, as written (it may hold spaces).
    std::string_view restAfter(std::size_t i) const { return trim(line_.substr(tokens_[i].end)); }

    bool wait() {
        if (!arity(1, 1, "wait SECONDS")) return false;
        const std::optional<std::int64_t> f = secondsToFrames(arg(1));
        if (!f)
            return fail("wait needs seconds as a non-negative decimal, not " + printable(arg(1)));
        // secondsToFrames doesn't enforce the limit itself, so a well-formed but huge wait is
        // caught here, with its own message.
        if (*f > kMaxFrames) return fail("wait " + printable(arg(1)) + " is too long");
        // `wait` and `frames` end as the same kind of command: "wait 0.5" and "frames 30" differ
        // in nothing but their text.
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

    // Reads two arguments starting at first, so the caller must have checked that both exist. On
    // failure *p is unchanged.
    bool coordinates(std::size_t first, engine::Vec2* p) {
        const std::optional<float> x = parseCoordinate(arg(first));
        const std::optional<float> y = parseCoordinate(arg(first + 1));
        if (!x) return fail("not a coordinate: " + printable(arg(first)));
        if (!y) return fail("not a coordinate: " + printable(arg(first + 1)));
        *p = {*x, *y};
        return true;
    }

    bool point(Command::Kind kind, const char* usage) {
        if (!arity(2, 2, usage) || !coordinates(1, &cmd_.a)) return false;
        cmd_.kind = kind;
        return true;
    }

    bool drag() {
        if (!arity(4, 6, "drag X1 Y1 X2 Y2 [STEPS] [SECONDS]")) return false;
        if (!coordinates(1, &cmd_.a) || !coordinates(3, &cmd_.b)) return false;
        cmd_.kind = Command::Kind::Drag;
        // Defaults for a drag that gives only its two points: 10 steps over 30 frames, which is
        // half a second.
        cmd_.steps = 10;
        cmd_.frames = 30;
        // The size includes the command word, so a sixth token is STEPS and a seventh is SECONDS.
        // SECONDS can't be given without STEPS.
        if (tokens_.size() > 5) {
            const std::optional<std::int64_t> steps = parseCount(arg(5), kMaxDragSteps);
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
            // Gives the same command as "key 6".
            cmd_.key = 6;
            return true;
        }
        // The limit keeps the code within an int, so the cast below loses nothing.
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

    // Reads the ad source from argument i into the command; the caller must have checked that the
    // argument is there.
    bool source(std::size_t i) {
        const std::optional<AdSource> s = adSourceByName(arg(i));
        if (!s) return fail("ad source must be admob or java, not " + printable(arg(i)));
        cmd_.source = *s;
        return true;
    }

    bool ad() {
        if (tokens_.size() < 2) return fail("expected \"ad load|fail|callback|reward ...\"");
        const std::string_view op = arg(1);
        if (op == "load" || op == "fail") {
            // The count includes "ad" and the operation, so four tokens mean exactly one SOURCE
            // and one KIND.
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
            // Takes the rest of the line and not one token, so a name may hold spaces: "ad
            // callback a b" gives "a b". Spacing inside the name is kept.
            cmd_.text = std::string(restAfter(1));
            return true;
        }
        if (op == "reward") {
            if (tokens_.size() != 3) return fail("expected \"ad reward admob|java\"");
            if (!source(2)) return false;
            cmd_.kind = Command::Kind::AdReward;
            return true;
        }
        if (op == "dismiss") {
            if (tokens_.size() != 2) return fail("ad dismiss takes no arguments");
            cmd_.kind = Command::Kind::AdDismiss;
            return true;
        }
        return fail("unknown ad command " + printable(op) +
                    " (load, fail, callback, reward or dismiss)");
    }

    bool java() {
        if (tokens_.size() != 3 || arg(1) != "missing")
            return fail("expected \"java missing METHOD|all\"");
        // "all" is let through by name; any other word must be a method that isJavaMethod knows,
        // so a typo fails at parse time.
        if (arg(2) != "all" && !isJavaMethod(arg(2)))
            return fail(std::string(kJavaClass) + " has no method " + printable(arg(2)));
        cmd_.kind = Command::Kind::JavaMissing;
        cmd_.text = std::string(arg(2));
        return true;
    }

    bool open() {
        if (tokens_.size() == 2 && arg(1) == "ring-game") {
            cmd_.kind = Command::Kind::OpenRingGame;
            return true;
        }
        if (tokens_.size() != 3 || arg(1) != "level")
            return fail("expected \"open level N\" or \"open ring-game\"");
        const std::optional<std::int64_t> n = parseCount(arg(2), 1000);
        if (!n || *n < 1) return fail("open level needs a level number, not " + printable(arg(2)));
        cmd_.kind = Command::Kind::OpenLevel;
        // The level number, 1 to 1000, travels in the field that `key` uses for its code, so the
        // kind must be read before this field.
        cmd_.key = static_cast<int>(*n);
        return true;
    }

    bool recording() {
        if (!arity(1, 1, "recording FORMAT")) return false;
        const std::optional<std::int64_t> v = parseCount(arg(1), 1'000'000);
        if (!v) return fail("recording needs a format number, not " + printable(arg(1)));
        // The format must match exactly; older and newer ones are both refused. A repeated
        // recording line needs no test here, because parseScript allows it only as the first line.
        if (*v != kRecordingFormat)
            return fail("this recording is of format " + std::to_string(*v) + ", from " +
                        (*v < kRecordingFormat ? "an older" : "a newer") +
                        " velorine; this one replays format " + std::to_string(kRecordingFormat) +
                        " only");
        header_->recording = static_cast<int>(*v);
        return true;
    }

    bool pack() {
        if (!arity(1, 1, "pack HASH")) return false;
        // The length test sits inside the loop, which runs at least once because a token is never
        // empty. That is also why an empty header_->pack below can stand for "no pack line yet".
        for (char c : arg(1))
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) || arg(1).size() > 64)
                return fail("pack needs a hash in lower-case hex, not " + printable(arg(1)));
        if (!header_->pack.empty()) return fail("a second pack line");
        header_->pack = std::string(arg(1));
        return true;
    }

    bool seed() {
        if (!arity(1, 1, "seed N")) return false;
        // The limit is the largest 32-bit unsigned value, so the cast below can't lose bits.
        const std::optional<std::int64_t> v = parseCount(arg(1), 0xffffffffLL);
        if (!v) return fail("seed needs a number from 0 to 4294967295, not " + printable(arg(1)));
        if (header_->seed) return fail("a second seed line");
        header_->seed = static_cast<std::uint32_t>(*v);
        return true;
    }

    bool window() {
        if (!arity(2, 2, "window W H")) return false;
        const std::optional<std::int64_t> w = parseCount(arg(1), 16384);
        const std::optional<std::int64_t> h = parseCount(arg(2), 16384);
        // parseCount accepts 0, so the lower bound needs its own test.
        if (!w || !h || *w < 1 || *h < 1)
            return fail("window needs a width and a height in pixels, not " + printable(arg(1)) +
                        " " + printable(arg(2)));
        if (header_->window) return fail("a second window line");
        header_->window = std::pair<int, int>(static_cast<int>(*w), static_cast<int>(*h));
        return true;
    }

    bool store() {
        if (!arity(3, 3, "store b|i KEY VALUE")) return false;
        StoreEntry e;
        e.key = std::string(arg(2));
        // Refuses control characters, and storeText relies on a key being one unbroken word. The
        // unsigned type matters: bytes from 0x80 up would be negative as signed chars and fail the
        // first comparison.
        for (unsigned char c : e.key)
            if (c < 0x21 || c == 0x7f) return fail("not a store key: " + printable(arg(2)));
        if (arg(1) == "b") {
            if (arg(3) != "0" && arg(3) != "1")
                return fail("a bool in the store is 0 or 1, not " + printable(arg(3)));
            e.value = arg(3) == "1";
        } else if (arg(1) == "i") {
            std::string_view v = arg(3);
            const bool negative = !v.empty() && v[0] == '-';
            if (negative) v.remove_prefix(1);
            // The sign is taken off first and the magnitude may reach 2^31, so -2147483648 passes
            // while 2147483648 is refused by the next test. The negation happens in 64 bits,
            // before the narrowing to int.
            const std::optional<std::int64_t> n = parseCount(v, 2147483648LL);
            if (!n || (!negative && *n > 2147483647LL))
                return fail("an int in the store is a 32-bit number, not " + printable(arg(3)));
            e.isInt = true;
            e.value = static_cast<int>(negative ? -*n : *n);
        } else {
            return fail("a store line is \"store b KEY 0|1\" or \"store i KEY N\"");
        }
        header_->store.push_back(std::move(e));
        return true;
    }

    bool keptFrom() {
        if (!arity(1, 1, "kept-from FRAME")) return false;
        const std::optional<std::int64_t> f = parseCount(arg(1), kMaxFrames * 1000);
        if (!f) return fail("kept-from needs a frame number, not " + printable(arg(1)));
        header_->keptFrom = *f;
        return true;
    }

    bool screenshot() {
        if (tokens_.size() < 2) return fail("expected \"screenshot FILE\"");
        cmd_.kind = Command::Kind::Screenshot;
        // The file name is the rest of the line, so "screenshot my shot.png" names one file. A '#'
        // can't be part of it, since parseScript cuts the line there first.
        cmd_.text = std::string(restAfter(0));
        return true;
    }

    std::string_view line_;
    int number_;
    std::vector<Token> tokens_;
    Command cmd_;
    Header* header_ = nullptr;
    std::string* error_ = nullptr;
};

// How many frames a command moves the clock on.
std::int64_t framesTaken(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Frames:
        case Command::Kind::Drag:
            return c.frames;
        case Command::Kind::Tap:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

bool Script::hasScreenshot() const {
    // Searching the timed commands is enough: parseScript admits only Java-side commands to the
    // launch list.
    for (const Command& c : commands)
        if (c.kind == Command::Kind::Screenshot) return true;
    return false;
}

// Converts seconds to frames at 60 a second, rounding up, so any non-zero time takes at least one
// frame. "0.5" gives 500000 microseconds and 30 frames; "0.01" gives 0.6 of a frame and so 1.
// Integer arithmetic keeps the result free of floating-point rounding. A sign or an exponent gives
// nothing.
std::optional<std::int64_t> secondsToFrames(std::string_view text) {
    if (!isDecimal(text, false)) return std::nullopt;
    const std::size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view frac =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
    // Ten digits of seconds stay below 6 x 10^17 after both multiplications, well inside 64 bits.
    // Longer input returns a count just over the limit, which the callers refuse as too long.
    if (whole.size() > 10) return kMaxFrames + 1;  // far too long either way
    std::int64_t micros = 0;
    for (char c : whole) micros = micros * 10 + (c - '0');
    bool beyond = false;  // a non-zero digit past the sixth decimal
    // Appends exactly six decimals, padding with zeros: "1.5" becomes 1500000.
    for (std::size_t i = 0; i < 6; ++i)
        micros = micros * 10 + (i < frac.size() ? frac[i] - '0' : 0);
    // Digits past the sixth don't enter the sum, but a non-zero one must still round the result
    // up, so "0.0000001" gives one frame and not zero.
    for (std::size_t i = 6; i < frac.size(); ++i)
        if (frac[i] != '0') beyond = true;
    const std::int64_t scaled = micros * 60;
    std::int64_t frames = scaled / 1'000'000;
    if (scaled % 1'000'000 != 0 || beyond) ++frames;
    return frames;
}

// Writes the header's entries as store text, in script order and one to a line after the format
// line: an int entry with key k and value 3 becomes "i k 3".
std::string Script::storeText() const {
    std::string out = "velorine-store 1\n";
    for (const StoreEntry& e : header.store)
        out += (e.isInt ? "i " : "b ") + e.key + " " + std::to_string(e.value) + "\n";
    return out;
}

// Returns the whole script or nothing; a partly read script is never handed out. On failure *error
// gets the line and the reason, unless error is null.
std::optional<Script> parseScript(std::string_view text, ScriptError* error) {
    Script script;
    std::int64_t frame = 0;  // where the clock is after the lines so far
    int lastLine = 0;        // the last line with something on it
    bool anyLine = false, anyCommand = false;
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // One past the end is what stops the loop. Text that ends in a newline therefore has one
        // more, empty line, which is skipped below.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++number;
        // Accepts CRLF line ends; otherwise the '\r' would stick to the last argument.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        LineParser parser(line, number);
        // Blank and comment-only lines have been counted already, so the numbers in errors match
        // the file. They may stand before the recording line and after the end line.
        if (parser.empty()) continue;
        std::string message;
        const auto fail = [&](std::string why) {
            if (error) *error = {number, std::move(why)};
            return std::nullopt;
        };
        if (script.header.end) return fail("nothing may follow the end line");
        const bool firstLine = !anyLine;
        anyLine = true;
        lastLine = number;
        const std::string_view name = parser.name();
        if (isHeaderLine(name)) {
            // Launch lines don't set anyCommand, so header lines may still follow them.
            if (anyCommand) return fail(printable(name) + " belongs before the first command");
            if (name == "recording" && !firstLine)
                return fail("the recording line must come first");
            if (!parser.parseHeader(&script.header, &message)) return fail(std::move(message));
            continue;
        }
        if (name == "end") {
            const std::optional<std::int64_t> end = parser.parseEnd(&message);
            if (!end) return fail(std::move(message));
            // An end on the very frame the commands reach is accepted; only an earlier one
            // contradicts them.
            if (*end < frame)
                return fail("end " + std::to_string(*end) + " is before frame " +
                            std::to_string(frame) + ", which the lines before reach");
            script.header.end = end;
            continue;
        }
        Command cmd;
        if (!parser.parse(&cmd, &message)) return fail(std::move(message));
        if (cmd.atLaunch) {
            using K = Command::Kind;
            // `java missing` qualifies whatever its source field holds; ad load, fail and reward
            // qualify only with the java source. So "at launch ad load java banner" passes and "at
            // launch ad load admob banner" doesn't.
            const bool java =
                cmd.kind == K::JavaMissing ||
                (cmd.source == AdSource::Java &&
                 (cmd.kind == K::AdLoad || cmd.kind == K::AdFail || cmd.kind == K::AdReward));
            if (!java) return fail("at launch takes only what the Java side says");
            if (anyCommand) return fail("at launch lines come before the first command");
            // Kept in a list of its own, and the clock doesn't move.
            script.launch.push_back(std::move(cmd));
            continue;
        }
        if (cmd.at) {
            // Equal frames are allowed, so several commands may share one frame. Going back is
            // refused, which keeps the commands in time order.
            if (*cmd.at < frame)
                return fail("at " + std::to_string(*cmd.at) + " is before frame " +
                            std::to_string(frame) + ", which the lines before reach");
            frame = *cmd.at;
        }
        // Added after any jump: "at 60 wait 0.5" leaves the clock at 90, and a later "at 80" is
        // refused.
        frame += framesTaken(cmd);
        anyCommand = true;
        script.commands.push_back(std::move(cmd));
    }
    // A recording must have its end line, while a script without a recording line may simply stop.
    // The error names the last line with content, not the blank ones after it.
    if (script.header.recording && !script.header.end) {
        if (error)
            *error = {lastLine, "the recording is cut short: it stops here, without its end line"};
        return std::nullopt;
    }
    return script;
}

// Matches the exact lower-case word; anything else, the empty string included, gives nothing. The
// `--ads` option reads its kinds through this too, so a new name becomes valid in both places.
std::optional<engine::AdKind> adKindByName(std::string_view name) {
    if (name == "banner") return engine::AdKind::Banner;
    if (name == "full") return engine::AdKind::Full;
    if (name == "rewarded") return engine::AdKind::Rewarded;
    return std::nullopt;
}

// Also shared with `--ads`. The error texts there and in LineParser::source spell out the accepted
// names, so they must change along with this list.
std::optional<AdSource> adSourceByName(std::string_view name) {
    if (name == "admob") return AdSource::Admob;
    if (name == "java") return AdSource::Java;
    return std::nullopt;
}

}  // namespace cli
