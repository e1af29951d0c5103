#include "platform/session_recording.h"

#include <string_view>
#include <vector>

namespace velorine {

namespace {

// Null means the name is not one of the three placements, and the callbacks below branch on that.
// The match is exact, so case matters.
const char* kindOfPlacement(const std::string& placement) {
    if (placement == "BannerAd") return "banner";
    if (placement == "FullAd") return "full";
    if (placement == "RewardedAd") return "rewarded";
    return nullptr;
}

// Borrows the inner bridge, the trace and the recording. The trace may be null, which turns off
// tracing but leaves the recording running.
class WatchedJni final : public engine::Jni {
  public:
    WatchedJni(engine::Jni& inner, engine::Trace* trace, SessionRecording& rec)
        : inner_(inner), trace_(trace), rec_(rec) {}

    bool callStaticVoid(const std::string& className, const std::string& method,
                        const std::string& signature) override {
        const bool found = inner_.callStaticVoid(className, method, signature);
        report(method, signature, found, false);
        rec_.javaCall(method, found, false);
        return found;
    }

    bool callStaticBool(const std::string& className, const std::string& method,
                        const std::string& signature, bool* found) override {
        // The inner call gets a local flag, so the trace and the recording learn whether the
        // method was found even when the caller passes null for found.
        bool f = false;
        const bool result = inner_.callStaticBool(className, method, signature, &f);
        if (found) *found = f;
        report(method, signature, f, result);
        rec_.javaCall(method, f, result);
        return result;
    }

  private:
    void report(const std::string& method, const std::string& signature, bool found, bool result) {
        if (!trace_) return;
        std::vector<engine::TraceField> f{{"method", method}, {"sig", signature}, {"found", found}};
        // The result is traced only for the exact signature "()Z". The false that callStaticVoid
        // hands in for a "()V" call is just a filler and stays out.
        if (signature == "()Z") f.emplace_back("result", result);
        trace_->record("jni", std::move(f));
    }

    engine::Jni& inner_;
    engine::Trace* trace_;
    SessionRecording& rec_;
};

// Owns the inner plugin. The listener side is inherited privately, so the callbacks are reached
// through the pointer that setListener hands to the inner plugin, not through this class's public
// face.
class WatchedAds final : public engine::StandInAds, private engine::AdListener {
  public:
    WatchedAds(std::unique_ptr<engine::StandInAds> inner, SessionRecording& rec)
        : inner_(std::move(inner)), rec_(rec) {}

    // Implements AdPlugin.
    void initAdmob() override { inner_->initAdmob(); }
    void initAds() override { inner_->initAds(); }
    void cache(const std::string& placement) override { inner_->cache(placement); }
    void show(const std::string& placement) override { inner_->show(placement); }
    void hide(const std::string& placement) override { inner_->hide(placement); }
    void setListener(engine::AdListener* listener) override {
        listener_ = listener;
        // The inner plugin hears of this wrapper only while the game has a listener. The callbacks
        // below use listener_ without a null check and depend on this, and on listener_ being set
        // before this call.
        inner_->setListener(listener ? this : nullptr);
    }
    void update(double now) override { inner_->update(now); }
    // Implements StandInAds.
    void dismiss() override { inner_->dismiss(); }
    bool isShowing(const std::string& placement) const override {
        return inner_->isShowing(placement);
    }
    engine::AdScreen screen() const override { return inner_->screen(); }

  private:
    // Implements AdListener: the game hears first, then the recording notes it.
    void adViewDidReceiveAd(const std::string& name) override {
        listener_->adViewDidReceiveAd(name);
        // "FullAd" is recorded as an admob load of kind "full"; a name outside the three
        // placements is kept as a plain callback under that name.
        if (const char* kind = kindOfPlacement(name))
            rec_.recorder().adLoad(rec_.frame(), "admob", kind);
        else
            rec_.recorder().adCallback(rec_.frame(), name);
    }
    void adViewDidFailToReceiveAdWithError(const std::string& name,
                                           const std::string& message) override {
        listener_->adViewDidFailToReceiveAdWithError(name, message);
        // A failure under any other name still reaches the game but leaves no entry.
        if (const char* kind = kindOfPlacement(name))
            rec_.recorder().adFail(rec_.frame(), "admob", kind);
    }
    void adViewWillPresentScreen(const std::string& name) override {
        listener_->adViewWillPresentScreen(name);
    }
    void adViewDidDismissScreen(const std::string& name) override {
        listener_->adViewDidDismissScreen(name);
        rec_.recorder().adDismiss(rec_.frame());
    }
    void adViewWillDismissScreen(const std::string& name) override {
        listener_->adViewWillDismissScreen(name);
    }
    void adViewWillLeaveApplication(const std::string& name) override {
        listener_->adViewWillLeaveApplication(name);
    }
    void reward(const std::string& name, const std::string& currency, double amount) override {
        listener_->reward(name, currency, amount);
        rec_.recorder().adReward(rec_.frame(), "admob");
    }
    void adViewDidFailToPresentWithError(const std::string& name,
                                         const std::string& message) override {
        listener_->adViewDidFailToPresentWithError(name, message);
    }

    std::unique_ptr<engine::StandInAds> inner_;
    SessionRecording& rec_;
    engine::AdListener* listener_ = nullptr;
};

}  // namespace

SessionRecording::SessionRecording(RecordingHeader header, std::int64_t keepFrames)
    : recorder_(std::move(header), keepFrames) {}

std::unique_ptr<engine::Jni> SessionRecording::watchJni(engine::Jni& inner, engine::Trace* trace) {
    return std::make_unique<WatchedJni>(inner, trace, *this);
}

// The wrapper sees callbacks only after setListener is called on it, so loads reported before that
// are not recorded.
std::unique_ptr<engine::StandInAds> SessionRecording::watchAds(
    std::unique_ptr<engine::StandInAds> inner) {
    return std::make_unique<WatchedAds>(std::move(inner), *this);
}

void SessionRecording::javaCall(const std::string& method, bool found, bool result) {
    if (!found) {
        // insert succeeds only the first time a name is seen, so a missing method that is called
        // again and again gives a single entry.
        if (missing_.insert(method).second) recorder_.command(frame(), "java missing " + method);
        return;
    }
    // The replay's stand-in answers a load status as last told, and a reward once per grant.
    const auto status = [&](bool& known, const char* kind) {
        // Only a change is recorded. With known at false, the answers false, true, true, false
        // give one adLoad at the second and one adFail at the fourth.
        if (result == known) return;
        known = result;
        if (result)
            recorder_.adLoad(frame(), "java", kind);
        else
            recorder_.adFail(frame(), "java", kind);
    };
    // These names must match the Java methods letter for letter, odd spelling included; other
    // methods that were found are not recorded here. ISREWARDGRANT has no remembered state,
    // because each true answer is a reward of its own: two in a row record two rewards.
    if (method == "BannerLoadStatus")
        status(banner_, "banner");
    else if (method == "IsInterstitalLoaded")
        status(interstitial_, "full");
    else if (method == "IsRewardedLoaded")
        status(rewarded_, "rewarded");
    else if (method == "ISREWARDGRANT" && result)
        recorder_.adReward(frame(), "java");
}

}  // namespace velorine
