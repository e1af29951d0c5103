#pragma once
// The ad plug-in stand-in: an AdMob module and a generic ads module. Call-backs reach the
// listener on the main thread, from the engine's frame loop.

#include <memory>
#include <string>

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
};

std::unique_ptr<ScriptedAds> makeScriptedAds(Trace* trace);

}  // namespace engine
