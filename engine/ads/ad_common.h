#pragma once
// What both stand-ins share: the placement configuration and the `ad` events.

#include <optional>
#include <string>

#include "engine/ads.h"

namespace engine {

// The kind of a configured placement; none for a name the configuration lacks.
std::optional<AdKind> placementKind(const std::string& placement);

class AdEvents {
  public:
    explicit AdEvents(Trace* trace) : trace_(trace) {}
    void init(const char* module);
    void call(const char* op, const std::string& placement);
    void listener();

  private:
    Trace* trace_;
};

// What the stand-ins say when a load fails.
inline constexpr const char* kNoFill = "no fill";
// What a rewarded video grants.
inline constexpr const char* kRewardCurrency = "reward";
inline constexpr double kRewardAmount = 1.0;

}  // namespace engine
