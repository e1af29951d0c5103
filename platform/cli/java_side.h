#pragma once
// The app's Java side as a headless run plays it: the static methods of FacebookAdsActivity
// registered in the engine's JNI stand-in, answering from state the driver sets.

#include <string_view>
#include <vector>

#include "engine/ads.h"
#include "engine/jni.h"

namespace cli {

inline constexpr const char* kJavaClass = "FacebookAdsActivity";

// Every static method the game may call, void ones first.
const std::vector<std::string_view>& javaMethods();
bool isJavaMethod(std::string_view name);

class JavaSide {
  public:
    // Registers the methods; `jni` keeps calling into this object, which must outlive it.
    void install(engine::JniStandIn& jni);

    // A load finished (true) or failed (false): the matching query answers so from now on.
    void setLoaded(engine::AdKind kind, bool loaded);
    bool loaded(engine::AdKind kind) const;
    // The reward query answers true once more.
    void grantReward() { ++rewardsPending_; }
    int rewardsPending() const { return rewardsPending_; }

  private:
    bool banner_ = false;
    bool interstitial_ = false;
    bool rewarded_ = false;
    int rewardsPending_ = 0;
};

}  // namespace cli
