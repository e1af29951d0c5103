/*
 * Forwards ad operations to static methods of one Java class through the engine's JNI interface.
 * Two small helpers make the calls, one for methods that return nothing and one for yes-or-no
 * questions. No ad state is kept on this side, so each question asks Java again.
 */
#include "ads/FacebookAdHelper.h"

#include "engine/engine.h"

namespace {

void callVoid(const char* method) {
    engine::Engine::current().jni().callStaticVoid(FacebookAdHelper::kJavaClass, method, "()V");
}

// The answer counts only if the lookup sets found, so a missing method reads as not loaded or not
// granted.
bool callBool(const char* method) {
    bool found = false;
    const bool result = engine::Engine::current().jni().callStaticBool(FacebookAdHelper::kJavaClass,
                                                                       method, "()Z", &found);
    return found && result;
}

}  // namespace

void FacebookAdHelper::init() {
    InitializeFacebookAds();
    LoadInterstitialAd();
    LoadRewardedAd();
}

void FacebookAdHelper::InitializeFacebookAds() {
    callVoid("FacebookAdsInitialize");
}
void FacebookAdHelper::LoadInterstitialAd() {
    callVoid("LoadInterstitialAd");
}
void FacebookAdHelper::LoadRewardedAd() {
    callVoid("LoadRewardedVideoAd");
}
void FacebookAdHelper::ShowInterstitialAd() {
    callVoid("ShowInterstitialAd");
}
void FacebookAdHelper::ShowRewardedAd() {
    callVoid("ShowRewardedVideoAd");
}
void FacebookAdHelper::ShowBannerAd() {
    callVoid("ShowBanner");
}
void FacebookAdHelper::HideBannerAd() {
    callVoid("HideBanner");
}
bool FacebookAdHelper::ISBannerLoaded() {
    return callBool("BannerLoadStatus");
}
// The Java side spells it this way.
bool FacebookAdHelper::IsInterstitialLoaded() {
    return callBool("IsInterstitalLoaded");
}
bool FacebookAdHelper::IsRewardedLoaded() {
    return callBool("IsRewardedLoaded");
}
// A caller must keep a true answer, as asking uses it up; RewardedUnlock::poll copies it into
// ISREWARDCOMP.
bool FacebookAdHelper::GetReward() {
    return callBool("ISREWARDGRANT");
}
void FacebookAdHelper::ShowMessage() {
    callVoid("ShowMessage");
}
