#pragma once
// What `velorine --help`, `velorine SUBCOMMAND --help` and `velorine --version` print, and the
// manual page, all from one table so that they cannot drift apart.

#include <optional>
#include <string>
#include <vector>

namespace cli {

struct OptionHelp {
    std::string name;   // "--seed N"
    std::string what;   // what it does
    std::string value;  // its default, as a person reads it
};

struct CommandHelp {
    std::string name;      // "sim", "assets check"
    std::string summary;   // the overview's line
    std::string synopsis;  // the line after "usage: velorine "
    std::string what;      // one paragraph
    std::vector<OptionHelp> options;
};

// Every subcommand, in the order the overview lists them. `assetDir` is how the pages name the
// asset folder's default: the command names the folder it would use, the manual where it looks.
std::vector<CommandHelp> commandHelp(const std::string& assetDir);
// The options given in place of a command ("-h, --help").
std::vector<OptionHelp> generalOptions();
// What velorine is, one sentence.
std::string about();
// The exit codes, one sentence.
std::string exitCodes();
// The page of `velorine --help`.
std::string overviewHelp();
// The page of one subcommand ("assets" and "assets check" are the same); none when unknown.
std::optional<std::string> subcommandHelp(const std::string& name, const std::string& assetDir);
// "velorine 1.0.0 (abc1234)", without the commit when the build did not know it.
std::string versionLine();
// True when the words ask for help: one of them is --help or -h.
bool asksForHelp(const std::vector<std::string>& words);

// The manual page (man(7) markup) of the whole command. `dataDir` is the installed data folder,
// `date` the release's date (YYYY-MM-DD).
std::string manPage(const std::string& dataDir, const std::string& date);

}  // namespace cli
