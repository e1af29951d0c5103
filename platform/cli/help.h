#pragma once
// What `velorine --help`, `velorine SUBCOMMAND --help` and `velorine --version` print.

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

// Every subcommand, in the order the overview lists them.
std::vector<CommandHelp> commandHelp();
// The page of `velorine --help`.
std::string overviewHelp();
// The page of one subcommand ("assets" and "assets check" are the same); none when unknown.
std::optional<std::string> subcommandHelp(const std::string& name);
// "velorine 1.0.0".
std::string versionLine();
// True when the words ask for help: one of them is --help or -h.
bool asksForHelp(const std::vector<std::string>& words);

}  // namespace cli
