#pragma once
// The native side of the Java ad bridge: each operation calls one static method of the Java
// class FacebookAdsActivity. A missing method does nothing, or answers false.

class FacebookAdHelper {
  public:
    static constexpr const char* kJavaClass = "FacebookAdsActivity";

    // Start-up: initialise, then load an interstitial and a rewarded video.
    static void init();
    static void InitializeFacebookAds();
    static void LoadInterstitialAd();
    static void LoadRewardedAd();
    static void ShowInterstitialAd();
    static void ShowRewardedAd();
    static void ShowBannerAd();
    static void HideBannerAd();
    static bool ISBannerLoaded();
    static bool IsInterstitialLoaded();
    static bool IsRewardedLoaded();
    // True once per granted reward: the Java side forgets it when asked.
    static bool GetReward();
    static void ShowMessage();
};
