/*
 * Builds the help pages and the version line as strings; nothing here prints or exits, so that is
 * left to the caller. The table from commandHelp() is made anew on each call, with the caller's
 * asset folder written in as a default. overviewHelp() takes only the names and summaries from it,
 * while subcommandHelp() finds one entry and has append() lay out its full page. Option texts are
 * broken by wrapped(), but synopses and paragraphs carry their own line breaks in the table.
 */
#include "help.h"

#include <algorithm>

#include "velorine_version.h"

namespace cli {

namespace {

constexpr const char* kAbout =
    "Velorine, a casual touch game on a wedding theme: the window, and the game headless.";
// Shared by play and sim. Like the text below it has no full stop, because callers add words to it
// and append() adds the default in brackets.
constexpr const char* kHintsWhat = "draw tap targets, drop zones and rub check points as outlines";
constexpr const char* kStandInAdsWhat =
    "run the ads as the window does: every kind loads after a moment, a full-screen ad takes "
    "taps and the back key, a video rewards after its countdown";

OptionHelp assetsOption(const std::string& assetDir) {
    return {"--assets DIR", "the folder of pictures, sounds and particle files", assetDir};
}

// The range and the default are page text only; nothing in this file reads them back, so they must
// be kept in step with what the option really accepts.
OptionHelp pictureBudgetOption() {
    return {"--picture-budget MIB",
            "the decoded pictures held for drawing at once, 1 to 1048576; past it the least "
            "recently drawn are let go and decoded again when drawn",
            "512"};
}

// Holds only for text that goes through wrapped(); synopses, paragraphs and summaries must be kept
// short by hand.
constexpr std::size_t kPageWidth = 96;

// `text` in lines of at most kPageWidth, broken between words, each after the first indented
// by `indent` (the first continues what is already on the page's line).
std::string wrapped(const std::string& text, std::size_t indent) {
    // Widths are counted in bytes, so text outside ASCII would break early, and a newline inside
    // `text` would be counted like a letter, so there must be none.
    std::string out;
    // Starts at `indent` because the caller has already filled the line that far. From here on,
    // `column > indent` means that the line holds a word.
    std::size_t column = indent;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // Steps over the space. After the last word this is one past the end, which ends the loop.
        start = end + 1;
        // The 1 is the space before the word: at column 90 a word of five letters ends at 96 and
        // fits, one of six goes to the next line. The first word of a line is never moved, so a
        // word too long for any line overruns instead of leaving a blank line above it.
        if (column > indent && column + 1 + word.size() > kPageWidth) {
            out.append("\n").append(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out;
}

// Adds the whole page of one command to `page`. A command without options ends after its
// paragraph, with no empty "options:" heading.
void append(std::string& page, const CommandHelp& c) {
    page.append("usage: velorine ").append(c.synopsis).append("\n\n").append(c.what).append("\n");
    if (c.options.empty()) return;
    // The longest name sets the column of the texts. For autoplay that is "--picture-budget MIB"
    // with 20 characters, so "--out DIR" with 9 gets 13 spaces and both texts start at column 24,
    // the width + 4 given to wrapped().
    std::size_t width = 0;
    for (const OptionHelp& o : c.options) width = std::max(width, o.name.size());
    page += "\noptions:\n";
    for (const OptionHelp& o : c.options) {
        // The default is joined on before wrapping, so it breaks across lines with the rest. It is
        // printed for every option, so each value in the table has to read well after "default: ".
        const std::string text = o.what + " (default: " + o.value + ")";
        page.append("  ").append(o.name).append(width - o.name.size() + 2, ' ');
        page.append(wrapped(text, width + 4)).append("\n");
    }
}

}  // namespace

// Entries are filled by position: name, summary, synopsis, paragraph, options. The first four are
// all strings, so two swapped ones would still compile and only show on the page. The name is also
// what subcommandHelp() matches.
std::vector<CommandHelp> commandHelp(const std::string& assetDir) {
    return {
        {"play",
         "the game in a desktop window",
         "play [--assets DIR] [--store FILE] [--ads LIST] [--window WxH] [--hints]\n"
         "                    [--record FILE] [--log FILE]",
         "The game in a desktop window (SDL2, OpenGL ES 2). The mouse is one finger; Escape or\n"
         "Backspace is the back key. Needs a display: without one, use sim or autoplay, or run\n"
         "it under a virtual one (xvfb-run -a velorine play). The last five minutes of play are\n"
         "kept: F2, a crash or an error end writes them as a recording to the store's folder.",
         {assetsOption(assetDir),
          {"--store FILE", "the file the game keeps its first-run keys in",
           "$XDG_DATA_HOME/velorine/store, else ~/.local/share/velorine/store"},
          {"--ads LIST",
           "which ads load, e.g. 'admob:banner,full,rewarded;java:banner'; none for no ads",
           "every kind from both sources"},
          {"--window WxH", "the window's size in screen pixels", "576x768"},
          {"--hints", kHintsWhat, "off"},
          {"--record FILE",
           "write the whole session as a recording that `velorine sim --script FILE` replays",
           "none: only the last five minutes are kept"},
          {"--log FILE", "write the event log, as `velorine sim` prints it, to FILE", "none"}}},
        {"sim",
         "a script run headless, its event log on standard output",
         "sim --script FILE [--assets DIR] [--store FILE] [--seed N] [--ads LIST] [--out DIR]\n"
         "                    [--events KINDS] [--hints] [--standin-ads] [--picture-budget MIB]",
         "Runs a script headless in frames of exactly 1/60 s and prints what the game did as\n"
         "JSON Lines. The same script and seed always print the same log.",
         {{"--script FILE", "the script to run; - reads standard input", "none: required"},
          assetsOption(assetDir),
          {"--store FILE", "the store file; an existing one makes it a later launch",
           "a fresh temporary file, so a first launch"},
          {"--seed N", "the seed of the game's random numbers, 0 to 4294967295", "1"},
          {"--ads LIST", "ads loaded at the start, e.g. 'admob:banner,full,rewarded;java:banner'",
           "none"},
          {"--out DIR", "the folder screenshots with a relative name are written to",
           "the current folder"},
          {"--events KINDS",
           "the events to print: kinds separated by commas (scene, sfx, music, ad, jni, "
           "store, message, url, particle, log, dump, state), all, polls (the reward and "
           "banner queries that answered false); -KIND leaves one out, e.g. all,-polls",
           "all, polls included"},
          {"--hints", kHintsWhat + std::string(" in screenshots"), "off"},
          {"--standin-ads", kStandInAdsWhat + std::string("; not with --ads or ad commands"),
           "off: the script's ads"},
          pictureBudgetOption()}},
        {"autoplay",
         "the whole game played headless, a screenshot of every screen",
         "autoplay [--out DIR] [--assets DIR] [--picture-budget MIB]",
         "Plays the whole game headless, title to the last level and back to the level map,\n"
         "writing a screenshot of every screen and a line per level. Exits 0 only if every\n"
         "level was completed.",
         {{"--out DIR", "the folder for the screenshots", "out/autoplay"},
          assetsOption(assetDir),
          pictureBudgetOption()}},
        {"monkey",
         "random input across the whole game, with invariant checks",
         "monkey [--seed N] [--events N] [--slow-frame-ms N] [--record FILE] [--assets DIR]\n"
         "                    [--standin-ads]",
         "Random taps, drags, back keys, background and foreground, and ad call-backs across\n"
         "the whole game, headless; fails naming the seed and the event on any crash, hang,\n"
         "broken invariant or game update slower than the limit, and writes the failing run's\n"
         "inputs as a recording that `velorine sim --script FILE` replays.",
         {{"--seed N", "the seed of the random input, 0 to 4294967295", "1"},
          {"--events N", "how many random events, 0 to 100000000", "1000"},
          {"--slow-frame-ms N", "the longest a frame's game update may take, 0 to 60000", "50"},
          {"--record FILE", "where a failing run's recording goes",
           "velorine-monkey-SEED.txt in the temporary folder"},
          assetsOption(assetDir),
          {"--standin-ads", kStandInAdsWhat + std::string(" instead of random ad call-backs"),
           "off"}}},
        {"assets check",
         "an asset folder checked against what the game asks for",
         "assets check [DIR] [--manifest FILE]",
         "Checks an asset folder against every picture, sound and particle file the game can\n"
         "ask for, reading each as the game would; lists what is missing or unusable and exits\n"
         "1 if anything is.",
         {{"DIR", "the folder to check", assetDir},
          {"--manifest FILE", "the list of files the game can ask for",
           "the manifest the pack was made from"}}},
    };
}

// overviewHelp() prints only the name and the text of these, without a default, which is why it
// does not share the loop in append().
std::vector<OptionHelp> generalOptions() {
    return {{"-h, --help", "this page; after a command, that command's page with every option", ""},
            {"-V, --version", "the version of velorine and the commit it was built from", ""}};
}

std::string about() {
    return kAbout;
}

// Starts straight with the first code because overviewHelp() puts "Exit codes: " before it.
std::string exitCodes() {
    return "0 success, 1 a run-time failure, 2 a usage or script error.";
}

std::string overviewHelp() {
    std::string page =
        "usage: velorine COMMAND [options]\n"
        "       velorine COMMAND --help\n"
        "       velorine --help | --version\n\n" +
        std::string(kAbout) + "\n\ncommands:\n";
    // The folder is not on this page: any text does.
    const std::vector<CommandHelp> all = commandHelp("");
    // "assets check" is the longest name with 12 characters, so "sim" is followed by 11 spaces and
    // every summary starts at column 16. Summaries are not wrapped: one of more than 80 characters
    // would pass the page width.
    std::size_t width = 0;
    for (const CommandHelp& c : all) width = std::max(width, c.name.size());
    for (const CommandHelp& c : all) {
        page.append("  ").append(c.name).append(width - c.name.size() + 2, ' ');
        page.append(c.summary).append("\n");
    }
    const std::vector<OptionHelp> general = generalOptions();
    // Measured afresh, so the options are lined up among themselves and not with the commands:
    // "-V, --version" has 13 characters, and "-h, --help" with 10 gets 5 spaces.
    width = 0;
    for (const OptionHelp& o : general) width = std::max(width, o.name.size());
    page += "\noptions:\n";
    for (const OptionHelp& o : general) {
        page.append("  ").append(o.name).append(width - o.name.size() + 2, ' ');
        page.append(wrapped(o.what, width + 4)).append("\n");
    }
    page.append("\nExit codes: ").append(exitCodes()).append("\n");
    return page;
}

std::optional<std::string> subcommandHelp(const std::string& name, const std::string& assetDir) {
    // The table has no entry called plain "assets", so the short name is turned into the full one;
    // other names must match exactly.
    const std::string wanted = name == "assets" ? "assets check" : name;
    // The table is a temporary that lives until the loop ends, so `c` must not be kept beyond it;
    // the page returned is a string of its own.
    for (const CommandHelp& c : commandHelp(assetDir)) {
        if (c.name != wanted) continue;
        std::string page;
        append(page, c);
        return page;
    }
    return std::nullopt;
}

std::string versionLine() {
    std::string line = std::string("velorine ") + VELORINE_VERSION;
    // Reads the first character of the commit, so the macro must be defined as a string even when
    // the commit is not known; an empty one leaves the brackets out.
    if (*VELORINE_COMMIT) line.append(" (").append(VELORINE_COMMIT).append(")");
    return line;
}

// Looks at whole words in any place, even where another option expects its value: "--out --help"
// asks for help, "--helpful" does not. No words at all give false.
bool asksForHelp(const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(),
                       [](const std::string& w) { return w == "--help" || w == "-h"; });
}

}  // namespace cli
