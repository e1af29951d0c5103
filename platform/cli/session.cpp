/*
 * Builds the engine on its back ends and turns each scripted action into a call on the host core
 * or on the ads. The constructor hands the back ends over to the engine and keeps plain pointers
 * to the few it still has to drive. launch() then attaches the game and starts it, after which
 * game time moves in frame(), and tap() and drag() are put together from touches and frames. Ad
 * calls go to the Java side or the scripted AdMob plug-in, and do nothing when the ads run
 * themselves.
 */
#include "session.h"

#include <cstdio>
#include <stdexcept>

#include "app/GameApp.h"
#include "engine/audio.h"
#include "engine/layer.h"
#include "engine/printable.h"
#include "engine/store.h"
#include "engine/system.h"
#include "platform/ad_list.h"

namespace cli {

namespace {

// The game's store, remembering whether a save failed: the game plays on, but a run whose
// store could not be written did not do what it was asked.
class SaveWatch final : public engine::Store {
  public:
    SaveWatch(std::unique_ptr<engine::Store> store, bool* failed)
        : store_(std::move(store)), failed_(failed) {}
    bool getBool(const std::string& key, bool fallback) override {
        return store_->getBool(key, fallback);
    }
    int getInt(const std::string& key, int fallback) override {
        return store_->getInt(key, fallback);
    }
    void setBool(const std::string& key, bool value) override { store_->setBool(key, value); }
    void setInt(const std::string& key, int value) override { store_->setInt(key, value); }
    // The flag is raised here and not lowered: a failed save followed by a good one still counts
    // as a failure. The caller gets the true result either way.
    bool flush() override {
        const bool ok = store_->flush();
        if (!ok) *failed_ = true;
        return ok;
    }

  private:
    std::unique_ptr<engine::Store> store_;
    // Not owned: it points at the session's saveFailed_, which has to outlive this store.
    bool* failed_;
};

}  // namespace

Session::Session(const SessionConfig& config, engine::Trace* trace,
                 std::unique_ptr<SessionView> view)
    : view_(std::move(view)) {
    engine::Backends b;
    if (view_) {
        b.renderer = view_->createRenderer();
        if (!b.renderer) throw std::runtime_error("the GL renderer could not be set up");
        b.renderer->setPictureBudget(config.pictureBudget);
    }
    b.audio = engine::makeRecordingAudio(config.assetDir, trace);
    b.store =
        std::make_unique<SaveWatch>(engine::makeFileStore(config.storePath, trace), &saveFailed_);
    auto system = std::make_unique<velorine::host::HeldMessages>(engine::makeHeadlessSystem(trace));
    velorine::host::HostAds shown;
    // The pointer is taken before the move on the next line, which leaves `system` empty.
    shown.messages = system.get();
    b.system = std::move(system);
    std::unique_ptr<engine::JniStandIn> jni = engine::makeJniStandIn(trace);
    jni_ = jni.get();
    if (config.standInAds) {
        const velorine::host::AdList all = velorine::host::allAds();
        javaStandIn_ = std::make_unique<velorine::host::JavaStandIn>(all.java);
        javaStandIn_->install(*jni);
        std::unique_ptr<engine::StandInAds> admob = engine::makeStandInAds(trace, all.admob);
        shown.admob = admob.get();
        shown.java = javaStandIn_.get();
        b.ads = std::move(admob);
    } else {
        java_.install(*jni);
        std::unique_ptr<engine::ScriptedAds> ads = engine::makeScriptedAds(trace);
        ads_ = ads.get();
        b.ads = std::move(ads);
    }
    b.jni = std::move(jni);
    engine_ = std::make_unique<engine::Engine>(config.assetDir, std::move(b), trace, config.seed);
    core_ = std::make_unique<velorine::host::HostCore>(*engine_, shown);
    core_->setHints(config.hints);
}

Session::~Session() {
    // The engine goes first, while the host core, the Java side, the view and the flag SaveWatch
    // writes to still exist. Left to the members' own order, the core would go before it.
    engine_.reset();
}

void Session::launch() {
    app_ = &velorine::nativeInit();
    core_->attach(*app_);
    app_->applicationDidFinishLaunching();
}

void Session::frame() {
    ++frames_;  // the director's clock also moves first, so a frame's events carry its end time
    core_->step(1.0 / 60);
    if (view_) view_->frameDone(*engine_);
}

void Session::frames(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) frame();
}

void Session::touchDown(engine::Vec2 p) {
    if (beforeTouchDown_) beforeTouchDown_(p);
    core_->press(p);
}
void Session::touchMove(engine::Vec2 p) {
    core_->move(p);
}
void Session::touchUp(engine::Vec2 p) {
    core_->release(p);
}

void Session::tap(engine::Vec2 p) {
    touchDown(p);
    // The frame in between puts the press and the release on different frames, so a tap moves the
    // clock on by one.
    frame();
    touchUp(p);
}

void Session::drag(engine::Vec2 from, engine::Vec2 to, int steps, std::int64_t spreadFrames) {
    touchDown(from);
    std::int64_t done = 0;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing spreads the remainder and ends exactly on spreadFrames: 7
        // frames over 3 steps are due at 2, 4 and 7, so 2, 2 and 3 frames run. With 0 frames the
        // moves all land in the same frame.
        const std::int64_t due = spreadFrames * i / steps;
        frames(due - done);
        done = due;
        const float k = static_cast<float>(i) / static_cast<float>(steps);
        touchMove({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    }
    touchUp(to);
}

void Session::key(int code) {
    core_->key(code);
}

void Session::background() {
    core_->toBackground();
}

void Session::foreground() {
    core_->toForeground();
}

void Session::adLoad(AdSource source, engine::AdKind kind) {
    if (standInAds()) return;
    // For Java a load is a state that can be set before the launch; for AdMob it is a delivery
    // made at this moment.
    if (source == AdSource::Java)
        java_.setLoaded(kind, true);
    else
        ads_->deliverLoad(placementOf(kind));
}

void Session::adFail(AdSource source, engine::AdKind kind) {
    if (standInAds()) return;
    if (source == AdSource::Java)
        java_.setLoaded(kind, false);
    else
        ads_->deliverFailure(placementOf(kind));
}

void Session::adCallback(const std::string& placement) {
    if (!standInAds()) ads_->deliverLoad(placement);
}

void Session::adReward(AdSource source) {
    if (standInAds()) return;
    if (source == AdSource::Java)
        java_.grantReward();
    else
        ads_->deliverReward(placementOf(engine::AdKind::Rewarded));
}

void Session::javaMissing(const std::string& method) {
    jni_->setMissing(method == "all" ? "*" : method);
}

bool Session::screenshot(const std::string& path) {
    if (!view_) {
        std::fprintf(stderr, "velorine: no headless GL context to take %s with\n",
                     engine::printablePath(path).c_str());
        return false;
    }
    engine::Renderer& r = engine_->renderer();
    // Draws the game as it stands without stepping it, so a screenshot leaves the frame count
    // alone.
    core_->draw(r);
    r.endFrame();
    return view_->screenshot(*engine_, path);
}

}  // namespace cli
