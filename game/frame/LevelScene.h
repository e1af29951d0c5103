#pragma once
// The frame every level scene is built on: the listeners, the tall-screen layout, the settings
// panel with its five buttons, the two locks, the interstitial step, the back key, replay and
// the Next button's arrival.
//
// A scene's init() calls the steps in its own order:
//     if (!frameSetUp()) return false;      // layer set-up, LEVEL, scales, listeners
//     ... background, content ...
//     tallScreen({background});             // the 0.8 squeeze and the 1.3 stretch
//     setsetting();                         // the five frame buttons
// and adds touch tests by overriding chainExtension (reached only when no frame button took
// the touch) and afterChain (run whatever the chain did). Each level answers the hints overlay
// in levelHints, from the same tests, kept next to them.

#include <initializer_list>
#include <string>
#include <utility>

#include "app/LevelTable.h"
#include "engine/hints.h"
#include "engine/input.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "frame/FrameConstants.h"
#include "frame/SceneBuilder.h"

class RewardedUnlock;

class LevelScene : public engine::Layer, public engine::HintSource {
  public:
    explicit LevelScene(std::string_view sceneClass);
    std::string_view className() const override { return entry_.sceneClass; }

    bool panelLocked() const { return panelLock_; }
    bool activityLocked() const { return activityLock_; }
    const LevelEntry& entry() const { return entry_; }

    // The shared builders under the names the level classes and their tests use.
    template <class T, class... Args>
    static engine::RefPtr<T> createLayer(Args&&... args) {
        return ::createLayer<T>(std::forward<Args>(args)...);
    }
    template <class T, class... Args>
    static engine::RefPtr<engine::Scene> createSceneOf(Args&&... args) {
        return ::createSceneOf<T>(std::forward<Args>(args)...);
    }

    // The frame's buttons, the level's own targets, and the pop-up over them when it is up.
    void hints(engine::HintList& out) final;

    // Frame timers' call-backs.
    void SetTouch(float);
    void AllTouchSet(float);

  protected:
    // ---- set-up steps ----
    bool frameSetUp();
    void tallScreen(std::initializer_list<engine::Node*> fullScreen, int offset = 120);
    void setsetting();

    // ---- touch handling (points in the scene's own space) ----
    // A scene with a video pop-up hands it here: it then sees every touch-down before the
    // frame's chain, and keeps them all while it is not idle.
    void popupFirst(RewardedUnlock& popup) { popup_ = &popup; }
    virtual void touchDown(engine::Vec2 p);
    virtual void touchMove(engine::Vec2) {}
    virtual void touchUp(engine::Vec2) {}
    virtual void keyUp(int keyCode);
    // The frame's buttons in their order, then chainExtension. True when one acted.
    bool runChain(engine::Vec2 p);
    virtual bool chainExtension(engine::Vec2) { return false; }
    virtual void afterChain(engine::Vec2) {}
    // What the level's chainExtension, afterChain and buttons would act on now.
    virtual void levelHints(engine::HintList&) {}
    // Next was tapped (inside, panel lock clear, opacity 255). Leaves by default.
    virtual void nextTapped();

    // ---- frame operations ----
    void interstitialStep();
    void leaveByNext();
    void goToLevelMap(float fade);
    void lockPanel(float seconds);
    void lockActivity(float seconds);
    // Next button arrival: after `delay` it is placed at (700, 880) and pulses for good.
    void nextArrival(float delay);
    engine::Vec2 toScene(engine::Vec2 world) const { return convertToNodeSpace(world); }

    float sx = 1, sy = 1, s = 1;
    int offset = 0;
    bool panelLock_ = false;
    bool activityLock_ = false;
    engine::Sprite* btnLevelMap = nullptr;
    engine::Sprite* btnSound = nullptr;
    engine::Sprite* btnReplay = nullptr;
    engine::Sprite* btnNext = nullptr;
    engine::Sprite* btnSettings = nullptr;

  private:
    // The panel is free and the button at full opacity (settings: open or folded).
    bool frameButtonLive(const engine::Sprite* b) const;
    bool settingsLive() const;
    void toggleSound();
    const LevelEntry& entry_;
    RewardedUnlock* popup_ = nullptr;
};
