/*
 * Runs the game on a headless engine whose back ends write to one trace, so a test can drive it
 * and then ask what happened. The constructor resets the globals, builds the back ends around
 * `trace` and starts the engine; after that frames() steps time, and seconds(), tap(), drag() and
 * open() go through it. What Java would answer is read from `java` at call time. The query helpers
 * scan the recorded events again on each call, so clearing them restarts the counts.
 */
#include "game_harness.h"

#include <gtest/gtest.h>

#include "engine/ads.h"
#include "engine/audio.h"
#include "engine/jni.h"
#include "engine/store.h"
#include "engine/system.h"

using namespace engine;

namespace game_test {

// Widens the three numeric types to double, so callers need not know which one was recorded. A
// missing field, a string or a bool gives nullopt.
std::optional<double> Event::num(const std::string& k) const {
    auto it = fields.find(k);
    if (it == fields.end()) return std::nullopt;
    if (auto* i = std::get_if<std::int64_t>(&it->second)) return double(*i);
    if (auto* f = std::get_if<float>(&it->second)) return double(*f);
    if (auto* d = std::get_if<double>(&it->second)) return *d;
    return std::nullopt;
}

void RecordingTrace::record(std::string_view ev, std::vector<TraceField> fields) {
    // Until the constructor sets the clock, events are stamped 0.
    Event e{clock ? clock() : 0, std::string(ev), {}};
    for (auto& f : fields) e.fields[f.name] = f.value;
    events.push_back(std::move(e));
}

Game::Game(const std::string& storePath, bool launch) {
    // Globals outlive a Game, so a test that presets one must do it after this constructor has
    // run.
    resetGlobalsForNewProcess();
    Backends b;
    b.audio = makeRecordingAudio(packDir(), &trace);
    b.store = makeFileStore(storePath, &trace);
    b.system = makeHeadlessSystem(&trace);
    auto jni = makeJniStandIn(&trace);
    const std::string cls = "FacebookAdsActivity";
    for (const char* m :
         {"FacebookAdsInitialize", "LoadInterstitialAd", "LoadRewardedVideoAd",
          "ShowInterstitialAd", "ShowRewardedVideoAd", "ShowBanner", "HideBanner", "ShowMessage"})
        jni->defineVoid(cls, m, "()V", [] {});
    jni->defineBool(cls, "BannerLoadStatus", "()Z", [this] { return java.banner; });
    jni->defineBool(cls, "IsInterstitalLoaded", "()Z", [this] { return java.interstitial; });
    jni->defineBool(cls, "IsRewardedLoaded", "()Z", [this] { return java.rewarded; });
    // Each true answer uses up one pending reward: with rewardsPending at 1 the first poll gets
    // true and the next false.
    jni->defineBool(cls, "ISREWARDGRANT", "()Z", [this] {
        if (java.rewardsPending == 0) return false;
        --java.rewardsPending;
        return true;
    });
    b.jni = std::move(jni);
    b.ads = makeScriptedAds(&trace);
    engine_ = std::make_unique<Engine>(packDir(), std::move(b), &trace, 1);
    // The clock reads the engine's director, so it can only be set once engine_ exists.
    trace.clock = [this] { return engine_->director().time(); };
    if (launch) velorine::nativeInit().applicationDidFinishLaunching();
}

Game::~Game() {
    // The engine goes first, while the trace and `java` that its back ends point to are still
    // alive.
    engine_.reset();
    resetGlobalsForNewProcess();
}

void Game::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->step(1.0 / 60);
}

void Game::watchVideo(const RewardedUnlock& popup) {
    java.rewarded = true;
    tapNode(popup.watchButton());
    // Counts from the last clearEvents, so a second video in one test needs a clear before it.
    EXPECT_EQ(count("jni", "method", "ShowRewardedVideoAd"), 1);
    seconds(0.6);
    EXPECT_EQ(popup.state(), RewardedUnlock::kIdle);
}

double Game::rewardArrives() {
    java.rewardsPending = 1;
    frames(1);
    return director().time();
}

// Call it right after rewardArrives, with the time that returned. A failed ASSERT leaves this
// helper only; the calling test runs on.
void Game::expectUnlockedMessage(double rewardedAt) {
    seconds(0.55);
    const std::vector<Event> messages = events("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].str("title"), "Congratulations");
    EXPECT_EQ(messages[0].str("text"), "You Have Unlocked New Item!");
    EXPECT_NEAR(messages[0].t - rewardedAt, 0.5, 0.02);
}

void Game::seconds(double s) {
    // Rounds to the nearest frame, so 0.55 s is 33 frames even if the product lands just below 33.
    frames(static_cast<int>(s * 60 + 0.5));
}

void Game::tap(Vec2 p) {
    down(p);
    frames(1);
    up(p);
}

void Game::drag(Vec2 from, Vec2 to, int steps, double secs) {
    down(from);
    const int total = std::max(1, static_cast<int>(secs * 60 + 0.5));
    int done = 0;
    for (int i = 1; i <= steps; ++i) {
        // Taking each target from the total keeps rounding from adding up: 60 frames in 7 steps
        // run as 8, 9, 8, 9, 8, 9, 9.
        const int target = total * i / steps;
        frames(target - done);
        done = target;
        const float k = float(i) / float(steps);
        move({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    }
    up(to);
}

void Game::open(RefPtr<Scene> scene) {
    director().replaceAllScenes(scene, 0);
    frames(1);
}

void Game::admobLoaded(const std::string& placement) {
    // The unchecked cast holds because the constructor installs makeScriptedAds as the ads back
    // end.
    static_cast<ScriptedAds&>(engine_->ads()).deliverLoad(placement);
}

void Game::admobReward() {
    static_cast<ScriptedAds&>(engine_->ads()).deliverReward("RewardedAd");
}

std::string Game::sceneName() {
    Scene* s = director().runningScene();
    return s ? std::string(s->className()) : std::string();
}

namespace {
// Depth first, a node before its children. Visibility is not checked, so hidden sprites are found
// too.
void collect(Node* n, const std::string& picture, std::vector<Sprite*>& out) {
    if (auto* s = dynamic_cast<Sprite*>(n); s && s->picture() == picture) out.push_back(s);
    for (auto& c : n->sortedChildren()) collect(c.get(), picture, out);
}
}  // namespace

std::vector<Sprite*> Game::findAll(const std::string& picture) {
    std::vector<Sprite*> out;
    if (Scene* s = director().runningScene()) collect(s, picture, out);
    return out;
}

Sprite* Game::find(const std::string& picture) {
    auto all = findAll(picture);
    return all.empty() ? nullptr : all.front();
}

Vec2 Game::centre(const Node* n) {
    Rect r = n->worldBoundingBox();
    return {r.midX(), r.midY()};
}

std::vector<Event> Game::events(const std::string& ev) const {
    std::vector<Event> out;
    for (auto& e : trace.events)
        if (e.ev == ev) out.push_back(e);
    return out;
}

// A missing or non-string field reads as "", so an empty `value` also matches events without that
// key.
int Game::count(const std::string& ev, const std::string& key, const std::string& value) const {
    int n = 0;
    for (auto& e : trace.events)
        if (e.ev == ev && e.str(key) == value) ++n;
    return n;
}

std::vector<std::int64_t> Game::loopIds(const std::string& file) const {
    std::vector<std::int64_t> ids;
    for (const Event& e : events("sfx"))
        if (e.str("op") == "play" && e.str("file") == file && e.flag("loop") == true)
            ids.push_back(static_cast<std::int64_t>(*e.num("id")));
    return ids;
}

int Game::stopsOf(std::int64_t id) const {
    int n = 0;
    // num() gives a double, hence the cast; a stop without an id matches nothing.
    for (const Event& e : events("sfx"))
        if (e.str("op") == "stop" && e.num("id") == static_cast<double>(id)) ++n;
    return n;
}

int Game::countPlays(const std::string& file) const {
    int n = 0;
    for (auto& e : trace.events)
        if (e.ev == "sfx" && e.str("op") == "play" && e.str("file") == file) ++n;
    return n;
}

}  // namespace game_test
