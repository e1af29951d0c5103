#pragma once
// Which events a sim run prints (`--events KINDS`). Without the option every event is printed,
// so the default log is unchanged. Kinds are the events' `ev` names; `polls` are the queries
// the game repeats while nothing happens: the reward query every frame and the banner query
// every tenth of a second, when they answer false.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/trace.h"

namespace cli {

class EventFilter {
  public:
    EventFilter();  // every event

    // "scene,sfx", "all,-polls", "-jni": items in order, `all` adds every kind, KIND adds one,
    // -KIND takes one away; a list that starts with a -KIND starts from all. Empty with a
    // one-line reason in *error when an item is not a kind or the list names none.
    static std::optional<EventFilter> parse(const std::string& list, std::string* error);
    // The kinds a list may name.
    static const std::vector<std::string>& kinds();

    bool keeps(std::string_view ev, const std::vector<engine::TraceField>& fields) const;
    bool keeps(std::string_view ev) const;  // the runner's own events, which are never polls

  private:
    std::set<std::string, std::less<>> kept_;
    bool polls_ = true;
};

}  // namespace cli
