#include "java_standin.h"

#include <cstdio>

namespace velorine::web {

namespace {

constexpr const char* kClass = "FacebookAdsActivity";
constexpr const char* kBanner = "BannerAd";
constexpr const char* kFull = "FullAd";
constexpr const char* kRewarded = "RewardedAd";
// As the desktop's Java class: seconds from a request to the ad being ready.
constexpr double kLoadDelay = 2.5;

}  // namespace

JavaStandIn::JavaStandIn(std::vector<engine::AdKind> loads)
    : ads_(engine::makeDesktopAds(nullptr, std::move(loads), kLoadDelay)) {
    ads_->setListener(this);
}

bool& JavaStandIn::loaded(const std::string& placement) {
    if (placement == kBanner) return bannerLoaded_;
    if (placement == kFull) return fullLoaded_;
    return rewardedLoaded_;
}

void JavaStandIn::adViewDidReceiveAd(const std::string& name) {
    loaded(name) = true;
}

void JavaStandIn::adViewDidFailToReceiveAdWithError(const std::string& name, const std::string&) {
    loaded(name) = false;
}

// A shown interstitial or video is used up at once; the banner stays loaded.
void JavaStandIn::adViewWillPresentScreen(const std::string& name) {
    loaded(name) = false;
}

void JavaStandIn::install(engine::JniStandIn& jni) {
    const auto voidCall = [&jni](const char* method, std::function<void()> fn) {
        jni.defineVoid(kClass, method, "()V", std::move(fn));
    };
    const auto boolCall = [&jni](const char* method, std::function<bool()> fn) {
        jni.defineBool(kClass, method, "()Z", std::move(fn));
    };
    // The game's bridge.
    voidCall("FacebookAdsInitialize", [this] { ads_->cache(kBanner); });
    voidCall("LoadInterstitialAd", [this] { ads_->cache(kFull); });
    voidCall("LoadRewardedVideoAd", [this] { ads_->cache(kRewarded); });
    voidCall("ShowInterstitialAd", [this] { ads_->show(kFull); });
    voidCall("ShowRewardedVideoAd", [this] { ads_->show(kRewarded); });
    voidCall("ShowBanner", [this] { ads_->show(kBanner); });
    voidCall("HideBanner", [this] { ads_->hide(kBanner); });
    voidCall("ShowMessage", [] {
        std::printf("FacebookAdsActivity: no video is ready yet, try again in a moment\n");
    });
    boolCall("BannerLoadStatus", [this] { return bannerLoaded_; });
    boolCall("IsInterstitalLoaded", [this] { return fullLoaded_; });
    boolCall("IsRewardedLoaded", [this] { return rewardedLoaded_; });
    // True once per granted reward: the game polls this every frame.
    boolCall("ISREWARDGRANT", [this] {
        if (rewardsWaiting_ == 0) return false;
        --rewardsWaiting_;
        return true;
    });
    // What the page asks to draw the ads, and the player closing one.
    boolCall("DesktopBannerShowing", [this] { return ads_->screen().banner; });
    boolCall("DesktopInterstitialShowing", [this] {
        const engine::AdScreen s = ads_->screen();
        return !s.fullScreen.empty() && s.fullScreenKind == engine::AdKind::Full;
    });
    boolCall("DesktopRewardedShowing", [this] {
        const engine::AdScreen s = ads_->screen();
        return !s.fullScreen.empty() && s.fullScreenKind == engine::AdKind::Rewarded;
    });
    voidCall("DesktopDismiss", [this] { ads_->dismiss(); });
}

}  // namespace velorine::web
