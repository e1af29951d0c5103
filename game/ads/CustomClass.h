#pragma once
// The game's facade to the AdMob plug-in: the three placements, the listener that keeps the
// ad flags, and the show and hide calls the scenes use.

#include <string>

#include "engine/ads.h"

extern const std::string kBannerAd;    // "BannerAd"
extern const std::string kFullAd;      // "FullAd"
extern const std::string kRewardedAd;  // "RewardedAd"

class CustomClass : public engine::AdListener {
  public:
    // Initialises AdMob, caches the three placements and registers the listener.
    static void init();
    static void ShowBannerAd();
    static void HideBannerAd();
    static void ShowAdmobFullScreen();
    static void ShowAdmobRewarded();

    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name,
                                           const std::string& message) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string& name) override;
    void adViewWillDismissScreen(const std::string& name) override;
    void adViewWillLeaveApplication(const std::string& name) override;
    void reward(const std::string& name, const std::string& currency, double amount) override;
};

// The banner rules the scenes share. Java first, then AdMob.
namespace banner {
// Shows a banner if either source has one, without looking at ISBANNERVISIBLE.
void show();
// Hides both sources' banners.
void hide();
}  // namespace banner
