#pragma once
// What both stand-ins share: the placement configuration, the `ad` events and the calls they
// answer alike.

#include <optional>
#include <string>

#include "engine/ads.h"

namespace engine {

// The kind of a configured placement; none for a name the configuration lacks.
std::optional<AdKind> placementKind(const std::string& placement);

class AdEvents {
  public:
    explicit AdEvents(Trace* trace) : trace_(trace) {}
    void init(const char* module);
    void call(const char* op, const std::string& placement);
    void listener();

  private:
    Trace* trace_;
};

// What both stand-ins answer alike: the init calls, hiding, the listener, and what is on
// screen (the banner, and the one full-screen ad at a time).
template <class Plugin>
class AdStandIn : public Plugin {
  public:
    explicit AdStandIn(Trace* trace) : events_(trace) {}

    void initAdmob() override { events_.init("admob"); }
    void initAds() override { events_.init("ads"); }

    void hide(const std::string& placement) override {
        events_.call("hide", placement);
        if (placementKind(placement) == AdKind::Banner) bannerShowing_ = false;
    }

    void setListener(AdListener* listener) override {
        events_.listener();
        listener_ = listener;
    }

    bool isShowing(const std::string& placement) const override {
        if (placementKind(placement) == AdKind::Banner) return bannerShowing_;
        return !placement.empty() && placement == fullScreen_;
    }

  protected:
    AdEvents events_;
    AdListener* listener_ = nullptr;
    bool bannerShowing_ = false;
    std::string fullScreen_;
};

// What the stand-ins say when a load fails.
inline constexpr const char* kNoFill = "no fill";
// What a rewarded video grants.
inline constexpr const char* kRewardCurrency = "reward";
inline constexpr double kRewardAmount = 1.0;

}  // namespace engine
