#pragma once
// The level map: one level button at a time in a ring of fourteen, arrows to turn it, video
// locks on the even levels, and home back to the title.

#include <array>

#include "ads/RewardedUnlock.h"
#include "app/LevelTable.h"
#include "engine/hints.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "frame/SceneBuilder.h"

class LevelScreen : public engine::Layer, public engine::HintSource {
  public:
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<LevelScreen>(); }
    static engine::RefPtr<LevelScreen> create() { return createLayer<LevelScreen>(); }
    std::string_view className() const override { return "LevelScreen"; }
    // What onTouchBegan would act on now.
    void hints(engine::HintList& out) override;
    bool init() override;
    void update(float dt) override;

    // Timer call-back: the map answers the arrows and the levels again.
    void touchset(float);

    int shownLevel() const { return shown_; }
    int pendingLevel() const { return pending_; }
    bool mapLocked() const { return mapLock_; }
    const RewardedUnlock& unlockPopup() const { return unlock_; }
    engine::Sprite* levelButton(int level) const { return buttons_[level]; }
    engine::Sprite* tapArea(int level) const { return areas_[level]; }
    engine::Sprite* lockIcon(int level) const { return locks_[level]; }
    engine::Sprite* rightArrow() const { return right_; }
    engine::Sprite* leftArrow() const { return left_; }
    engine::Sprite* homeButton() const { return home_; }

  private:
    void onTouchBegan(engine::Vec2 world);
    void onKeyReleased(int keyCode);
    void turn(int step);
    void launch(int level);
    void lockMap(float seconds);

    int shown_ = 1;
    int pending_ = 0;
    bool mapLock_ = false;
    // Indexed by level number; 0 unused.
    std::array<engine::Sprite*, kLevelCount + 1> buttons_{};
    std::array<engine::Sprite*, kLevelCount + 1> areas_{};
    std::array<engine::Sprite*, kLevelCount + 1> locks_{};
    engine::Sprite* background_ = nullptr;
    engine::Sprite* right_ = nullptr;
    engine::Sprite* left_ = nullptr;
    engine::Sprite* home_ = nullptr;
    RewardedUnlock unlock_;
};
