#pragma once
// Level 11: the bride's dress-up. Her face comes back as the make-up level left it; seven
// category buttons on the left, three a page, each open a column of items on the right, and a
// tap on an item puts it on her at once. The fourth dress waits behind a rewarded video.
// Nothing has to be finished: Next is there from the start.

#include <array>
#include <cstdint>

#include "ads/RewardedUnlock.h"
#include "engine/widgets.h"
#include "frame/LevelScene.h"
#include "frame/ThumbStrip.h"

class DressUp : public LevelScene {
  public:
    static constexpr int kCategories = 7;
    static constexpr int kItems = 10;
    static constexpr int kLockedItem = 4;

    DressUp();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<DressUp>(); }
    bool init() override;
    void update(float dt) override;

    // The items' handler: a tap that ends on one puts it on the bride.
    void event(engine::Button* sender, engine::TouchEventType type);

    int currentCategory() const { return current_; }
    int page() const { return page_; }
    int pendingCategory() const { return pending_; }
    const ThumbStrip& panel(int k) const { return panels_[index(k)]; }
    engine::Sprite* categoryButton(int k) const { return buttons_[index(k)]; }
    engine::Sprite* badge(int k) const { return badges_[index(k)]; }
    engine::Sprite* downArrow() const { return down_; }
    engine::Sprite* upArrow() const { return up_; }
    engine::Sprite* dress() const { return dress_; }
    engine::Sprite* face() const { return face_; }
    // The face part that make-up category c (of the make-up level) changes.
    engine::Sprite* facePart(int c) const { return parts_[static_cast<std::size_t>(c)]; }
    const RewardedUnlock& reward() const { return reward_; }

  protected:
    bool chainExtension(engine::Vec2 p) override;
    void afterChain(engine::Vec2 p) override;
    void levelHints(engine::HintList& out) override;

  private:
    static std::size_t index(int k) { return static_cast<std::size_t>(k - 1); }
    void buildFace();
    void turn(int step);
    void changeCategory(int k);
    void showPage(int page, bool show, double delay = 0.3);

    std::array<ThumbStrip, kCategories> panels_;
    std::array<engine::Sprite*, kCategories> buttons_{};
    std::array<engine::Sprite*, kCategories> badges_{};
    std::array<engine::Sprite*, 12> parts_{};  // by make-up category, 0 the white of the eyes
    engine::Sprite* dress_ = nullptr;
    engine::Sprite* face_ = nullptr;
    engine::Sprite* down_ = nullptr;
    engine::Sprite* up_ = nullptr;
    RewardedUnlock reward_;
    int current_ = 0;
    int page_ = 0;
    int pending_ = 1;
};
