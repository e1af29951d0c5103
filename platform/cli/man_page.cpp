// The manual page, from the same table as the help pages.

#include <cctype>

#include "help.h"

namespace cli {

namespace {

// Text for man(7): backslashes escaped, option dashes as minus signs, the help's own line
// breaks joined into one paragraph, and a line never starting with a control character.
std::string roff(const std::string& text) {
    // Starting as if a blank came before drops leading blanks, and later runs of blanks and line
    // breaks shrink to one space.
    std::string out;
    char previous = ' ';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || (c == ' ' && previous == ' ')) {
            if (previous != ' ') out += ' ';
            previous = ' ';
            continue;
        }
        // A dash is escaped unless a letter or digit precedes it: "--slow-frame-ms" becomes
        // "\-\-slow-frame-ms", its inner hyphens left plain.
        if (c == '\\')
            out += "\\e";
        else if (c == '-' && !std::isalnum(static_cast<unsigned char>(previous)))
            out += "\\-";
        else
            out += c;
        previous = c;
    }
    // The breaks are already joined, so only the very first character can stand at the start of a
    // line; "\&" prints nothing but keeps it from being read as a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// "--seed N" as the option in bold and its value in italics.
std::string optionTag(const std::string& name) {
    const std::size_t space = name.find(' ');
    if (space == std::string::npos || name.compare(space, 2, ", ") == 0)
        return ".B " + roff(name) + "\n";
    // .BI joins its arguments without a space, so the blank goes inside the quotes: "--seed N"
    // gives .BI \-\-seed " N".
    return ".BI " + roff(name.substr(0, space)) + " \" " + roff(name.substr(space + 1)) + "\"\n";
}

// .TP takes the next line as the tag and what follows as its indented text, so a tag must be
// exactly one line.
void options(std::string& page, const std::vector<OptionHelp>& all) {
    for (const OptionHelp& o : all) {
        page += ".TP\n" + optionTag(o.name);
        // The default is added before escaping, so that its own dashes and backslashes are covered
        // too; an empty value leaves the brackets out.
        page += roff(o.value.empty() ? o.what : o.what + " (default: " + o.value + ")") + "\n";
    }
}

}  // namespace

std::string manPage(const std::string& dataDir, const std::string& date) {
    // A phrase stands in for the asset directory, because the page is written at build time and
    // the binary's place is known only when it runs.
    const std::vector<CommandHelp> commands =
        commandHelp("assets beside the velorine binary, else " + dataDir + "/assets");
    std::string page = ".TH VELORINE 6 \"" + date + "\" \"" + roff(versionLine()) + "\" Games\n";
    page += ".SH NAME\nvelorine \\- a casual touch game on a wedding theme\n";
    // .nf stops lines being filled, so each synopsis keeps its own line until .fi below.
    page += ".SH SYNOPSIS\n.nf\n";
    for (const CommandHelp& c : commands) page += ".B velorine " + roff(c.synopsis) + "\n";
    // These dashes are escaped by hand; passing the text through roff() would escape the
    // backslashes again.
    page += ".B velorine \\-\\-help\n.B velorine \\-\\-version\n.fi\n";
    page += ".SH DESCRIPTION\n" + roff(about()) + "\n";
    page +=
        ".PP\nThe player takes a bride and groom through fourteen short levels, framed by a "
        "title screen and a level map, with stand-in ads. The mouse is one finger; Escape or "
        "Backspace is the phone's back key.\n";
    page += ".SH COMMANDS\n";
    for (const CommandHelp& c : commands) {
        page += ".SS \"" + roff(c.name) + "\"\n" + roff(c.what) + "\n";
        options(page, c.options);
    }
    page += ".SH OPTIONS\n";
    options(page, generalOptions());
    page += ".SH ENVIRONMENT\n";
    // The empty last field means that no default is printed.
    options(page, {{"JAVA_HOME",
                    "the JDK or JRE whose JVM runs the game's Java side; without it the system's "
                    "default JDK (/usr/lib/jvm/default-java), then libjvm.so on the library path",
                    ""},
                   {"XDG_DATA_HOME", "where the store of play lives, in velorine/store", ""},
                   {"DISPLAY", "the display play opens its window on", ""}});
    page += ".SH FILES\n";
    options(page, {{dataDir + "/assets", "the pictures, sounds and particle files", ""},
                   {"~/.local/share/velorine/store",
                    "the first-run keys play keeps between launches", ""}});
    page += ".SH \"EXIT STATUS\"\n" + roff(exitCodes()) + "\n";
    page += ".SH \"SEE ALSO\"\n.BR xvfb\\-run (1)\n";
    return page;
}

}  // namespace cli
