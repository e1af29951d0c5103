#include "platform/java_standin.h"

namespace velorine::host {

namespace {

constexpr const char* kClass = "FacebookAdsActivity";
constexpr const char* kBanner = "BannerAd";
constexpr const char* kFull = "FullAd";
constexpr const char* kRewarded = "RewardedAd";
// As the desktop's Java class: seconds from a request to the ad being ready.
constexpr double kLoadDelay = 2.5;

}  // namespace

JavaStandIn::JavaStandIn(std::vector<engine::AdKind> loads)
    : ads_(engine::makeStandInAds(nullptr, std::move(loads), kLoadDelay)) {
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
    // The host shows the player the card the JVM's class would have it show.
    voidCall("ShowMessage", [this] { ++noVideoMessages_; });
    boolCall("BannerLoadStatus", [this] { return bannerLoaded_; });
    boolCall("IsInterstitalLoaded", [this] { return fullLoaded_; });
    boolCall("IsRewardedLoaded", [this] { return rewardedLoaded_; });
    // True once per granted reward: the game polls this every frame.
    boolCall("ISREWARDGRANT", [this] {
        if (rewardsWaiting_ == 0) return false;
        --rewardsWaiting_;
        return true;
    });
    // The window's questions, as the JVM's class has them.
    boolCall("DesktopBannerShowing", [this] { return bannerShowing(); });
    boolCall("DesktopInterstitialShowing",
             [this] { return fullScreen() == std::optional(engine::AdKind::Full); });
    boolCall("DesktopRewardedShowing",
             [this] { return fullScreen() == std::optional(engine::AdKind::Rewarded); });
    boolCall("DesktopRewardEarned", [this] { return rewardEarned(); });
    boolCall("DesktopTakeNoVideoMessage", [this] { return takeNoVideoMessage(); });
    voidCall("DesktopDismiss", [this] { dismiss(); });
}

std::optional<engine::AdKind> JavaStandIn::fullScreen() {
    const engine::AdScreen s = ads_->screen();
    if (s.fullScreen.empty()) return std::nullopt;
    return s.fullScreenKind;
}

bool JavaStandIn::takeNoVideoMessage() {
    if (noVideoMessages_ == 0) return false;
    --noVideoMessages_;
    return true;
}

}  // namespace velorine::host
