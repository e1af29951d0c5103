#pragma once
// Level 9: the groom's dress-up. Four category buttons on the left each open a column of items
// on the right; a tap on an item puts it on the groom at once with a sparkle and a chime.
// Nothing has to be finished: Next is there from the start.

#include <array>

#include "engine/widgets.h"
#include "frame/LevelScene.h"
#include "frame/ThumbStrip.h"

class DressUpBoy : public LevelScene {
  public:
    static constexpr int kCategories = 4;

    DressUpBoy();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<DressUpBoy>(); }
    bool init() override;

    // The items' handler: a tap that ends on one dresses the groom in it.
    void event(engine::Button* sender, engine::TouchEventType type);

    int currentPanel() const { return current_; }
    const ThumbStrip& panel(int k) const { return panels_[index(k)]; }
    engine::Sprite* categoryButton(int k) const { return buttons_[index(k)]; }
    // What the groom wears of category k; no picture until the first choice (but category 1).
    engine::Sprite* worn(int k) const { return worn_[index(k)]; }

  protected:
    void afterChain(engine::Vec2 p) override;
    void levelHints(engine::HintList& out) override;

  private:
    static std::size_t index(int k) { return static_cast<std::size_t>(k - 1); }
    void changeCategory(int k);

    std::array<ThumbStrip, kCategories> panels_;
    std::array<engine::Sprite*, kCategories> buttons_{};
    std::array<engine::Sprite*, kCategories> worn_{};
    int current_ = 1;
};
