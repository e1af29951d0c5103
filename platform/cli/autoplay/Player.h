#pragma once
// What a level driver plays with: the running game headless, its clock, the nodes on screen
// found by picture name, and taps on their world boxes. Drivers never tap fixed coordinates:
// they find the sprite the game really drew and tap the middle of its box.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "session.h"

namespace cli::autoplay {

class Player {
  public:
    // Screenshots go to `outDir` when the session renders.
    Player(Session& session, std::string outDir);

    Session& session() { return session_; }
    engine::Director& director() { return session_.director(); }

    // ---- time ----
    double now() const { return session_.seconds(); }
    void wait(double seconds);
    // Frames until `done` holds, at most `timeout` seconds; false when it never did.
    bool waitFor(const std::function<bool()>& done, double timeout);
    // Until no scene transition is running.
    bool settle(double timeout = 5);
    // No shown node of the running scene is still on its way somewhere: whatever comes in has
    // arrived, and only the loops that run for good (pulses, blinks) still play.
    bool atRest() const;

    // ---- the running scene ----
    engine::Scene* scene() const { return session_.director().runningScene(); }
    std::string sceneName() const;
    // The running scene's layer as T, or null.
    template <class T>
    T* layer() const {
        engine::Scene* s = scene();
        if (!s) return nullptr;
        for (const auto& c : s->children())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Every node drawing this picture in the running scene, in drawing order.
    std::vector<engine::Node*> findAll(std::string_view picture) const;
    // The first of them a finger could touch (see reachable), or null.
    engine::Node* find(std::string_view picture) const;
    // Shown (it and its ancestors), not scaled to nothing, and its middle on the screen.
    static bool reachable(const engine::Node* n);
    // Reachable, and its whole box on the screen.
    static bool wholeOnScreen(const engine::Node* n);
    static engine::Vec2 centre(const engine::Node* n);

    // ---- input ----
    void tap(engine::Vec2 p) { session_.tap(p); }
    void tap(const engine::Node* n) { session_.tap(centre(n)); }
    // Taps `n` until `took` holds, waiting `settleTime` after each tap, for at most
    // `timeout` seconds. For buttons that ignore taps while their scene is still locked.
    bool tapUntil(const engine::Node* n, const std::function<bool()>& took, double timeout,
                  double settleTime = 0.2);
    void back() { session_.key(engine::kKeyBack); }

    // ---- record ----
    // "NN-label.png" in the output folder, when rendering, once the screen has settled (see
    // atRest; at most kSettleLimit seconds). The waiting is the same without rendering, so a
    // run plays the same either way.
    void screenshot(const std::string& label);
    static constexpr double kSettleLimit = 4;
    // Screenshots taken, and those that could not be written (each said on stderr).
    int screenshots() const { return shots_; }
    int failedScreenshots() const { return failedShots_; }
    // Called with each screenshot's file name (without ".png") once the screen has settled,
    // whether it renders or not.
    void watchScreens(std::function<void(const std::string& shot)> watcher) {
        watcher_ = std::move(watcher);
    }
    // Why a driver gave up; printed with the level's summary.
    bool fail(std::string why);
    const std::string& failure() const { return failure_; }
    void clearFailure() { failure_.clear(); }

  private:
    Session& session_;
    std::string outDir_;
    int shots_ = 0;
    int failedShots_ = 0;
    std::string failure_;
    std::function<void(const std::string&)> watcher_;
};

// Taps the level scene's Next button once it is on screen and the panel is free, and waits
// until the scene has changed. The ending of every driver.
bool leaveByNext(Player& p);

// Plays the running level scene to its end, including the tap on Next. False, with
// Player::fail, when it could not.
using LevelDriver = bool (*)(Player&);
// The driver registered for a level scene class (autoplay/Drivers.def), or leaveByNext.
LevelDriver driverFor(std::string_view sceneClass);

}  // namespace cli::autoplay
