#pragma once
// Command-line options of the subcommands: `--name VALUE` pairs, `--name` flags and positional
// words, checked against what each subcommand takes. Mistakes are usage errors (exit 2, one
// line).

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads.h"
#include "script.h"

namespace cli {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Options {
  public:
    // `valued`: the options this subcommand takes, each with a value; `flags`: those it takes
    // without one. Throws UsageError.
    Options(const std::vector<std::string>& args, const std::vector<std::string>& valued,
            std::size_t maxPositional, const std::vector<std::string>& flags = {});

    std::optional<std::string> get(const std::string& name) const;
    std::string get(const std::string& name, const std::string& fallback) const;
    const std::vector<std::string>& positional() const { return positional_; }
    // The flag was given.
    bool has(const std::string& flag) const { return flags_.count(flag) != 0; }
    // A whole number in [lo, hi]; `fallback` when absent. Throws UsageError.
    std::int64_t number(const std::string& name, std::int64_t fallback, std::int64_t lo,
                        std::int64_t hi) const;

  private:
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::vector<std::string> positional_;
};

// What `--ads` preloads: "admob:banner,full,rewarded;java:banner".
struct AdPreload {
    AdSource source;
    engine::AdKind kind;
};
// Throws UsageError naming the bad part.
std::vector<AdPreload> parseAdList(const std::string& list);

// "576x768" → {576, 768}. Throws UsageError.
std::pair<int, int> parseWindowSize(const std::string& text);

// --picture-budget MIB, in bytes: how much of the decoded pictures the renderer may hold at
// once (512 MiB unless given). Throws UsageError.
std::size_t pictureBudget(const Options& opts);

}  // namespace cli
