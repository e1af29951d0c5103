#include "java_side.h"

#include <algorithm>
#include <string>

namespace cli {

namespace {
// install() registers these in a loop and javaMethods() copies them, so a void method added here
// reaches both. A new query needs its own defineBool and its name in the list below.
const std::vector<std::string_view> kVoidMethods{
    "FacebookAdsInitialize", "LoadInterstitialAd", "LoadRewardedVideoAd", "ShowInterstitialAd",
    "ShowRewardedVideoAd",   "ShowBanner",         "HideBanner",          "ShowMessage"};
}

const std::vector<std::string_view>& javaMethods() {
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> v = kVoidMethods;
        for (std::string_view m :
             {"BannerLoadStatus", "IsInterstitalLoaded", "IsRewardedLoaded", "ISREWARDGRANT"})
            v.push_back(m);
        return v;
    }();
    return all;
}

bool isJavaMethod(std::string_view name) {
    const auto& all = javaMethods();
    return std::find(all.begin(), all.end(), name) != all.end();
}

void JavaSide::install(engine::JniStandIn& jni) {
    // The show and load calls return at once; what they lead to is up to the driver.
    for (std::string_view m : kVoidMethods)
        jni.defineVoid(kJavaClass, std::string(m), "()V", [] {});
    jni.defineBool(kJavaClass, "BannerLoadStatus", "()Z", [this] { return banner_; });
    jni.defineBool(kJavaClass, "IsInterstitalLoaded", "()Z", [this] { return interstitial_; });
    jni.defineBool(kJavaClass, "IsRewardedLoaded", "()Z", [this] { return rewarded_; });
    // Consumed by the query: a granted reward is reported once.
    jni.defineBool(kJavaClass, "ISREWARDGRANT", "()Z", [this] {
        // Two grants answer true, true, then false; the count stops at zero.
        if (rewardsPending_ == 0) return false;
        --rewardsPending_;
        return true;
    });
}

void JavaSide::setLoaded(engine::AdKind kind, bool loaded) {
    switch (kind) {
        case engine::AdKind::Banner:
            banner_ = loaded;
            break;
        case engine::AdKind::Full:
            interstitial_ = loaded;
            break;
        case engine::AdKind::Rewarded:
            rewarded_ = loaded;
            break;
    }
}

bool JavaSide::loaded(engine::AdKind kind) const {
    switch (kind) {
        case engine::AdKind::Banner:
            return banner_;
        case engine::AdKind::Full:
            return interstitial_;
        case engine::AdKind::Rewarded:
            return rewarded_;
    }
    // Reached by a kind that no case names, which counts as not loaded.
    return false;
}

}  // namespace cli
