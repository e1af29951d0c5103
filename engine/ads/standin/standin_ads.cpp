// Stand-in ads: placeholders with the timing of real ones. Time comes only from update(now),
// so a request made between frames is timed from the next frame, and every call-back is
// made on the main thread, from update(), show() or dismiss().

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "ad_common.h"

namespace engine {

namespace {

constexpr double kRewardAfter = 3.0;

class StandIn final : public AdStandIn<StandInAds> {
  public:
    StandIn(Trace* trace, std::vector<AdKind> loads, double loadDelay)
        : AdStandIn(trace), loads_(std::move(loads)), loadDelay_(loadDelay) {}

    void cache(const std::string& placement) override {
        events_.call("cache", placement);
        request(placement);
    }

    void show(const std::string& placement) override {
        events_.call("show", placement);
        Placement* p = find(placement);
        if (!p || p->state != State::Loaded) return;
        if (p->kind == AdKind::Banner) {
            bannerShowing_ = true;
            return;
        }
        if (!fullScreen_.empty()) return;  // one full-screen ad at a time
        fullScreen_ = placement;
        shownAt_.reset();
        rewarded_ = false;
        notify([placement](AdListener& l) { l.adViewWillPresentScreen(placement); });
    }

    void update(double now) override {
        now_ = now;
        // Gather first: a listener may call back into the plug-in.
        std::vector<std::function<void(AdListener&)>> due;
        for (auto& [name, p] : placements_) {
            if (p.state != State::Loading) continue;
            if (!p.requestedAt) p.requestedAt = now;
            if (now - *p.requestedAt < loadDelay_) continue;
            const bool fills = p.kind && std::count(loads_.begin(), loads_.end(), *p.kind) > 0;
            p.state = fills ? State::Loaded : State::Failed;
            const std::string n = name;
            if (fills)
                due.push_back([n](AdListener& l) { l.adViewDidReceiveAd(n); });
            else
                due.push_back(
                    [n](AdListener& l) { l.adViewDidFailToReceiveAdWithError(n, kNoFill); });
        }
        if (!fullScreen_.empty() && placementKind(fullScreen_) == AdKind::Rewarded && !rewarded_) {
            if (!shownAt_) shownAt_ = now;
            if (now - *shownAt_ >= kRewardAfter) {
                rewarded_ = true;
                const std::string n = fullScreen_;
                due.push_back([n](AdListener& l) { l.reward(n, kRewardCurrency, kRewardAmount); });
            }
        }
        for (auto& call : due) notify(call);
    }

    void dismiss() override {
        if (fullScreen_.empty()) return;
        const std::string name = std::exchange(fullScreen_, std::string());
        notify([name](AdListener& l) {
            l.adViewWillDismissScreen(name);
            l.adViewDidDismissScreen(name);
        });
        // Shown once, it is gone; the next one starts loading.
        placements_[name].state = State::Idle;
        request(name);
    }

    AdScreen screen() const override {
        AdScreen s;
        s.banner = bannerShowing_;
        s.fullScreen = fullScreen_;
        if (!fullScreen_.empty()) s.fullScreenKind = *placementKind(fullScreen_);
        if (s.fullScreenKind == AdKind::Rewarded && !fullScreen_.empty()) {
            s.rewardEarned = rewarded_;
            const double shown = shownAt_ ? now_ - *shownAt_ : 0;
            s.rewardIn = rewarded_ ? 0 : std::max(0.0, kRewardAfter - shown);
        }
        return s;
    }

  private:
    enum class State { Idle, Loading, Loaded, Failed };
    struct Placement {
        std::optional<AdKind> kind;  // none: not in the configuration, so it fails
        State state = State::Idle;
        std::optional<double> requestedAt;
    };

    Placement* find(const std::string& name) {
        auto it = placements_.find(name);
        return it == placements_.end() ? nullptr : &it->second;
    }

    // A placement already loading or loaded is left as it is; a failed one tries again.
    void request(const std::string& name) {
        Placement& p = placements_[name];
        if (p.state == State::Loading || p.state == State::Loaded) return;
        p.kind = placementKind(name);
        p.state = State::Loading;
        p.requestedAt.reset();
    }

    void notify(const std::function<void(AdListener&)>& call) {
        if (listener_) call(*listener_);
    }

    std::vector<AdKind> loads_;
    double loadDelay_;
    std::map<std::string, Placement> placements_;
    std::optional<double> shownAt_;
    bool rewarded_ = false;
    double now_ = 0;  // the time of the last update
};

}  // namespace

std::unique_ptr<StandInAds> makeStandInAds(Trace* trace, std::vector<AdKind> loads,
                                           double loadDelay) {
    return std::make_unique<StandIn>(trace, std::move(loads), loadDelay);
}

}  // namespace engine
