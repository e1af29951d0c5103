/*
 * Drives the AdMob placements and turns their callbacks into the global ad flags that scenes read.
 * init caches the placements and registers one listener, whose callbacks later raise the loaded
 * and reward flags. The banner functions sit on top, choose between the Java bridge and AdMob, and
 * keep ISBANNERVISIBLE in step with either.
 */
#include "ads/CustomClass.h"

#include <memory>

#include "ads/FacebookAdHelper.h"
#include "app/globals.h"
#include "engine/engine.h"

const std::string kBannerAd = "BannerAd";
const std::string kFullAd = "FullAd";
const std::string kRewardedAd = "RewardedAd";

namespace {
engine::AdPlugin& plugin() {
    return engine::Engine::current().ads();
}

// The listener lives until the process ends; a later init replaces it.
std::unique_ptr<CustomClass>& listenerOwner() {
    static std::unique_ptr<CustomClass> owner;
    return owner;
}
}  // namespace

void CustomClass::init() {
    plugin().initAdmob();
    plugin().cache(kBannerAd);
    plugin().cache(kFullAd);
    plugin().cache(kRewardedAd);
    auto listener = std::make_unique<CustomClass>();
    plugin().setListener(listener.get());
    // The plug-in was given the new listener first, so the old one is destroyed only when it is no
    // longer registered.
    listenerOwner() = std::move(listener);
}

void CustomClass::ShowBannerAd() {
    ISBANNERVISIBLE = true;
    plugin().show(kBannerAd);
}

void CustomClass::HideBannerAd() {
    ISBANNERVISIBLE = false;
    plugin().hide(kBannerAd);
}

void CustomClass::ShowAdmobFullScreen() {
    plugin().show(kFullAd);
}
void CustomClass::ShowAdmobRewarded() {
    plugin().show(kRewardedAd);
}

void CustomClass::adViewDidReceiveAd(const std::string& name) {
    if (name == kBannerAd)
        ISBANNERLOADED = true;
    else if (name == kFullAd)
        ISFULLADLOADED = true;
    else if (name == kRewardedAd)
        ISREWARDLOADED = true;
}

// A failure clears nothing: a placement that loaded once stays available.
void CustomClass::adViewDidFailToReceiveAdWithError(const std::string&, const std::string&) {}
void CustomClass::adViewWillPresentScreen(const std::string&) {}
void CustomClass::adViewDidDismissScreen(const std::string&) {}
void CustomClass::adViewWillDismissScreen(const std::string&) {}
void CustomClass::adViewWillLeaveApplication(const std::string&) {}

// Name, currency and amount are ignored: a reward from any placement raises the one flag that
// RewardedUnlock::poll clears.
void CustomClass::reward(const std::string&, const std::string&, double) {
    ISREWARDCOMP = true;
}

namespace banner {

void show() {
    if (FacebookAdHelper::ISBannerLoaded()) {
        FacebookAdHelper::ShowBannerAd();
        // The bridge call leaves the flag alone, whereas CustomClass::ShowBannerAd sets it itself.
        ISBANNERVISIBLE = true;
    } else if (ISBANNERLOADED) {
        CustomClass::ShowBannerAd();
    }
}

// Which source is on screen is not recorded, so both are told to hide.
void hide() {
    CustomClass::HideBannerAd();
    FacebookAdHelper::HideBannerAd();
    ISBANNERVISIBLE = false;
}

}  // namespace banner
