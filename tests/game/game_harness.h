#pragma once
// The whole game on the headless engine: recording back ends, a fixed 1/60 s clock, touches
// in design coordinates, and a simulated Java side. Pictures come from the placeholder pack,
// so their sizes make the bounding boxes the scenes hit-test.

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/RewardedUnlock.h"
#include "app/GameApp.h"
#include "app/globals.h"
#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/sprite.h"

namespace game_test {

struct Event {
    double t;
    std::string ev;
    std::map<std::string, engine::TraceValue> fields;
    std::string str(const std::string& k) const {
        auto it = fields.find(k);
        if (it == fields.end()) return {};
        if (auto* s = std::get_if<std::string>(&it->second)) return *s;
        return {};
    }
    std::optional<double> num(const std::string& k) const;
    std::optional<bool> flag(const std::string& k) const {
        auto it = fields.find(k);
        if (it == fields.end()) return std::nullopt;
        if (auto* b = std::get_if<bool>(&it->second)) return *b;
        return std::nullopt;
    }
};

class RecordingTrace : public engine::Trace {
  public:
    void record(std::string_view ev, std::vector<engine::TraceField> fields) override;
    std::vector<Event> events;
    std::function<double()> clock;
};

// The app's Java side as the game sees it through JNI.
struct JavaSide {
    bool banner = false, interstitial = false, rewarded = false;
    int rewardsPending = 0;
};

// Where the player sees, and a finger lands on, a point of a squeezed scene: the layer is
// squeezed to 0.8 towards y = 512.
inline engine::Vec2 onScreen(engine::Vec2 scene) {
    return {scene.x, 512 + (scene.y - 512) * 0.8f};
}

inline std::string packDir() {
    const char* d = std::getenv("VELORINE_ASSETS");
    return d ? d : "assets";
}

class Game {
  public:
    // Launches the game as the host does: hook, then the launch call-back. `storePath` empty
    // keeps the store in memory.
    explicit Game(const std::string& storePath = "", bool launch = true);
    ~Game();

    engine::Engine& engine() { return *engine_; }
    engine::Director& director() { return engine_->director(); }
    JavaSide java;
    RecordingTrace trace;

    void frames(int n);
    void seconds(double s);
    void tap(engine::Vec2 p);
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10, double secs = 0.5);
    void down(engine::Vec2 p) { director().touchDown(0, p); }
    void move(engine::Vec2 p) { director().touchMove(0, p); }
    void up(engine::Vec2 p) { director().touchUp(0, p); }
    void back() { director().keyUp(engine::kKeyBack); }
    // Runs a scene built by `build` as the running scene, replacing the whole stack.
    void open(engine::RefPtr<engine::Scene> scene);

    // A video lock's pop-up is up: Watch plays the Java side's video and the pop-up closes.
    void watchVideo(const RewardedUnlock& popup);
    // The watched video's reward comes in; when it landed.
    double rewardArrives();
    // The one message an item's unlock shows, half a second after its reward.
    void expectUnlockedMessage(double rewardedAt);

    // AdMob's listener hears a load of "BannerAd", "FullAd" or "RewardedAd".
    void admobLoaded(const std::string& placement);
    void admobReward();

    std::string sceneName();
    // The layer of the running scene as class T, or null.
    template <class T>
    T* layer() {
        engine::Scene* s = director().runningScene();
        if (!s) return nullptr;
        for (auto& c : s->children())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first sprite with this picture in the running scene (drawing order), or null.
    engine::Sprite* find(const std::string& picture);
    std::vector<engine::Sprite*> findAll(const std::string& picture);
    // Middle of a node's world box: where a finger taps it.
    static engine::Vec2 centre(const engine::Node* n);
    void tapNode(const engine::Node* n) { tap(centre(n)); }

    // Events since the start (or since clearEvents).
    std::vector<Event> events(const std::string& ev) const;
    int count(const std::string& ev, const std::string& key, const std::string& value) const;
    int sfxPlays(const std::string& file) const { return countPlays(file); }
    // The ids of the looping plays of a file, and how often an id was stopped.
    std::vector<std::int64_t> loopIds(const std::string& file) const;
    int stopsOf(std::int64_t id) const;
    void clearEvents() { trace.events.clear(); }

  private:
    int countPlays(const std::string& file) const;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace game_test
