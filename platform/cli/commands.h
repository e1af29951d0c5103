#pragma once
// The subcommands of `velorine`. Each takes the words after its name and returns the exit
// code: 0 success, 1 a run-time failure, 2 a usage or script error (cli::UsageError).

#include <string>
#include <vector>

namespace cli {

using Args = std::vector<std::string>;

int runSim(const Args& args);
int runAutoplay(const Args& args);
int runMonkey(const Args& args);
int runAssets(const Args& args);
int runPlay(const Args& args);

// One error line on stderr: "velorine SUBCOMMAND: message".
void complain(const std::string& subcommand, const std::string& message);

}  // namespace cli
