#pragma once
// Runs the real `velorine` binary in a child process and collects what it said.

#include <optional>
#include <string>
#include <vector>

#include "json_reader.h"

namespace runner_test {

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
    // `out` read as JSON Lines; a line that is not JSON fails the test that reads it.
    std::vector<Json> events() const;
    std::vector<Json> events(const std::string& ev) const;
    std::vector<std::string> errLines() const;
};

std::string assetDir();
// A fresh folder for one test, removed at process exit.
std::string scratchDir();

// A variable of the child's environment: set to `value`, or unset when there is none.
struct EnvChange {
    std::string name;
    std::optional<std::string> value;
};

Outcome velorine(const std::vector<std::string>& args, const std::string& input = "",
                 const std::vector<EnvChange>& env = {});
// `velorine sim` on a script given as text (through standard input), with the pack's assets.
Outcome sim(const std::string& script, const std::vector<std::string>& extra = {});

}  // namespace runner_test
