#pragma once
// One headless run of the game: the engine on recording and headless back ends, the simulated
// Java side, the scripted AdMob plug-in, a fixed 1/60 s clock and, when asked for, a view to
// draw in: natively a window-less GL context to render screenshots with, in a browser the
// page's canvas.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/ads.h"
#include "engine/engine.h"
#include "engine/jni.h"
#include "engine/renderer.h"
#include "java_side.h"
#include "platform/host_core.h"
#include "platform/java_standin.h"
#include "script.h"

class GameApp;

namespace cli {

struct SessionConfig {
    std::string assetDir;
    std::string storePath;  // the store's file; empty keeps it in memory
    std::uint32_t seed = 1;
    bool render = false;  // draw with the headless GL context (needed for screenshots)
    bool hints = false;   // screenshots show the hints overlay
    // The ads run themselves as in the window: every kind from both sources loads after a
    // moment, a full-screen ad takes the finger and the back key, a video pays out after its
    // countdown. Off: the scripted ads, which only the driver loads, rewards and closes.
    bool standInAds = false;
    // Decoded pictures the renderer may hold at once (--picture-budget).
    std::size_t pictureBudget = engine::kDefaultPictureBudget;
};

// Where a session draws, and what happens after each of its frames.
class SessionView {
  public:
    virtual ~SessionView() = default;
    // The engine's renderer, drawing into this view; null when it cannot be set up.
    virtual std::unique_ptr<engine::Renderer> createRenderer() = 0;
    // Writes the frame just drawn as a PNG. False (with a line on stderr) when it cannot.
    virtual bool screenshot(engine::Engine& engine, const std::string& path) = 0;
    // After every frame of game time.
    virtual void frameDone(engine::Engine&) {}
};

class Session {
  public:
    // Native only. With config.render, draws with a headless GL context; throws
    // std::runtime_error (one line) when none can be made. Does not start the game: launch()
    // does.
    Session(const SessionConfig& config, engine::Trace* trace);
    // Draws in `view` (none: draws nothing; config.render is not looked at). Throws
    // std::runtime_error when the view has no renderer to give.
    Session(const SessionConfig& config, engine::Trace* trace, std::unique_ptr<SessionView> view);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The host's start: the native-initialisation hook, then the launch call-back.
    void launch();
    GameApp* app() const { return app_; }

    // One frame of exactly 1/60 s. The clock runs on while the game is in the background.
    void frame();
    void frames(std::int64_t n);
    std::int64_t frameCount() const { return frames_; }
    double seconds() const { return static_cast<double>(frames_) / 60.0; }

    // Called before each touch goes down, with where it lands: the hints walk looks at the
    // screen there, as the player is about to touch it.
    void beforeTouchDown(std::function<void(engine::Vec2)> f) { beforeTouchDown_ = std::move(f); }
    void touchDown(engine::Vec2 p);
    void touchMove(engine::Vec2 p);
    void touchUp(engine::Vec2 p);
    void tap(engine::Vec2 p);
    void drag(engine::Vec2 from, engine::Vec2 to, int steps, std::int64_t spreadFrames);
    void key(int code);
    void background();
    void foreground();
    bool inBackground() const { return core_->inBackground(); }
    // The host core every host runs on: the same input rules, ads and overlays as the window.
    velorine::host::HostCore& core() { return *core_; }

    // The driver's hand in the scripted ads; nothing with stand-in ads, which run themselves.
    void adLoad(AdSource source, engine::AdKind kind);
    void adFail(AdSource source, engine::AdKind kind);
    void adCallback(const std::string& placement);
    void adReward(AdSource source);
    bool standInAds() const { return ads_ == nullptr; }
    // "all" for every method.
    void javaMissing(const std::string& method);

    // Draws the current frame and writes it as a PNG. False (with a line on stderr) when it
    // cannot: no GL context, or the file cannot be written.
    bool screenshot(const std::string& path);
    bool renders() const { return view_ != nullptr; }

    // A save of the store failed (its line is on stderr): the run goes on, but ends in failure.
    bool saveFailed() const { return saveFailed_; }

    engine::Engine& engine() { return *engine_; }
    engine::Director& director() { return engine_->director(); }
    // The scripted ads' sides; not with stand-in ads.
    JavaSide& java() { return java_; }
    engine::ScriptedAds& admob() { return *ads_; }

  private:
    // The view outlives the engine's renderer; the Java side outlives the JNI table.
    std::unique_ptr<SessionView> view_;
    JavaSide java_;
    std::unique_ptr<velorine::host::JavaStandIn> javaStandIn_;
    engine::ScriptedAds* ads_ = nullptr;  // null with stand-in ads
    engine::JniStandIn* jni_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<velorine::host::HostCore> core_;
    GameApp* app_ = nullptr;
    std::int64_t frames_ = 0;
    bool saveFailed_ = false;
    std::function<void(engine::Vec2)> beforeTouchDown_;
};

}  // namespace cli
