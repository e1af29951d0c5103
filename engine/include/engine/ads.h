#pragma once
// The ad plug-in stand-in: an AdMob module and a generic ads module. Call-backs reach the
// listener on the main thread, from the engine's frame loop.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Trace;

enum class AdKind { Banner, Full, Rewarded };

// The AdMob listener interface, slots in the plug-in's order.
class AdListener {
  public:
    virtual ~AdListener() = default;
    virtual void adViewDidReceiveAd(const std::string& name) = 0;
    virtual void adViewDidFailToReceiveAdWithError(const std::string& name,
                                                   const std::string& message) = 0;
    virtual void adViewWillPresentScreen(const std::string& name) = 0;
    virtual void adViewDidDismissScreen(const std::string& name) = 0;
    virtual void adViewWillDismissScreen(const std::string& name) = 0;
    virtual void adViewWillLeaveApplication(const std::string& name) = 0;
    virtual void reward(const std::string& name, const std::string& currency, double amount) = 0;
    virtual void adViewDidFailToPresentWithError(const std::string&, const std::string&) {}
};

class AdPlugin {
  public:
    virtual ~AdPlugin() = default;
    virtual void initAdmob() = 0;
    virtual void initAds() = 0;
    virtual void cache(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;
    virtual void hide(const std::string& placement) = 0;
    // The listener is not owned; it must outlive the plug-in's use of it.
    virtual void setListener(AdListener* listener) = 0;
    // Called once per frame on the main thread; delivers due call-backs.
    virtual void update(double now) = 0;
};

// Headless: loads, failures and rewards happen only when the driver says so (see below).
class ScriptedAds : public AdPlugin {
  public:
    // The named placement finished loading (or failed); the listener hears it at once.
    virtual void deliverLoad(const std::string& placement) = 0;
    virtual void deliverFailure(const std::string& placement) = 0;
    virtual void deliverReward(const std::string& placement) = 0;
    virtual bool isShowing(const std::string& placement) const = 0;
    // The player closes the full-screen ad that is showing (the listener hears it at once).
    virtual void dismiss() = 0;
};

// Every plug-in call the game makes is reported to the trace as an `ad` event: source
// "admob", op init/cache/show/hide/listener, and the placement where there is one. The two
// init calls are told apart by a `module` field, "admob" or "ads". Call-backs to the listener
// are not events.
//
// The plug-in's placement configuration: "BannerAd" is a banner, "FullAd" an interstitial,
// "RewardedAd" a rewarded video; a placement shows only once it has loaded. A banner shows
// until hidden, a full-screen ad until dismissed.
std::unique_ptr<ScriptedAds> makeScriptedAds(Trace* trace);

// What a host draws over the game: a strip for the banner, a full-screen placeholder (which a
// press dismisses) for an interstitial or a rewarded video.
struct AdScreen {
    bool banner = false;
    std::string fullScreen;  // the full-screen placement showing, or empty
    AdKind fullScreenKind = AdKind::Full;
    // For a rewarded video: the seconds it must still show to pay out, and whether it has.
    double rewardIn = 0;
    bool rewardEarned = false;
};

// Stand-in ads for the window, the page and `--standin-ads`: a cached placement loads `loadDelay`
// seconds later, from update() on the main thread, if its kind is in `loads`, and fails ("no fill")
// if not; a placement not in the configuration fails. A rewarded video that has been showing for 3
// s grants its reward once. A full-screen ad is used up by its showing and loads again after it is
// dismissed.
class StandInAds : public AdPlugin {
  public:
    virtual void dismiss() = 0;
    virtual bool isShowing(const std::string& placement) const = 0;
    virtual AdScreen screen() const = 0;
};

std::unique_ptr<StandInAds> makeStandInAds(Trace* trace, std::vector<AdKind> loads,
                                           double loadDelay = 1.5);

}  // namespace engine
