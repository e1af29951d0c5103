// Headless ads: nothing loads, fails or rewards by itself. The driver says when, and the
// listener hears it at once, on the driver's (the main) thread. Time plays no part.

#include <set>
#include <utility>

#include "ad_common.h"

namespace engine {

namespace {

class Scripted final : public AdStandIn<ScriptedAds> {
  public:
    explicit Scripted(Trace* trace) : AdStandIn(trace) {}

    void cache(const std::string& placement) override { events_.call("cache", placement); }

    void show(const std::string& placement) override {
        events_.call("show", placement);
        const std::optional<AdKind> kind = placementKind(placement);
        if (!kind || !loaded_.count(placement)) return;
        if (*kind == AdKind::Banner)
            bannerShowing_ = true;
        else
            fullScreen_ = placement;
    }

    void update(double) override {}

    // Without a listener a call-back is lost, as with the real plug-in; the load still counts.
    void deliverLoad(const std::string& placement) override {
        loaded_.insert(placement);
        if (listener_) listener_->adViewDidReceiveAd(placement);
    }

    void deliverFailure(const std::string& placement) override {
        loaded_.erase(placement);
        if (listener_) listener_->adViewDidFailToReceiveAdWithError(placement, kNoFill);
    }

    void deliverReward(const std::string& placement) override {
        if (listener_) listener_->reward(placement, kRewardCurrency, kRewardAmount);
    }

    void dismiss() override {
        if (fullScreen_.empty()) return;
        const std::string name = std::exchange(fullScreen_, std::string());
        if (listener_) {
            listener_->adViewWillDismissScreen(name);
            listener_->adViewDidDismissScreen(name);
        }
    }

  private:
    std::set<std::string> loaded_;
};

}  // namespace

std::unique_ptr<ScriptedAds> makeScriptedAds(Trace* trace) {
    return std::make_unique<Scripted>(trace);
}

}  // namespace engine
