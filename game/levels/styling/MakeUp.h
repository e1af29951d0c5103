#pragma once
// Level 10: the bride's make-up. Eleven categories on a four-page panel each open a strip of ten
// items; a tap on an item puts it on the bride's face at once and remembers it for the dress-up
// level. Next comes in the first time the player reaches the last page.

#include <array>
#include <cstdint>

#include "engine/widgets.h"
#include "frame/LevelScene.h"
#include "frame/ThumbStrip.h"
#include "frame/ToolPanel.h"

class MakeUp : public LevelScene {
  public:
    static constexpr int kCategories = 11;
    static constexpr int kItems = 10;

    MakeUp();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<MakeUp>(); }
    bool init() override;

    // The items' handler: a tap that ends on one puts it on the bride.
    void event(engine::Button* sender, engine::TouchEventType type);

    const ToolPanel& panel() const { return panel_; }
    const ThumbStrip& strip(int c) const { return strips_[index(c)]; }
    engine::Sprite* bride() const { return bride_; }
    // The category's button label, which sits in the middle of its button.
    engine::Sprite* icon(int c) const { return icons_[index(c)]; }
    // The part of the face category c makes up; no picture until its first choice (but the
    // eyeballs, the lips and the hair).
    engine::Sprite* feature(int c) const { return features_[index(c)]; }
    int currentCategory() const { return panel_.openedStrip(); }

    // The global that remembers category c's choice.
    static std::int32_t& choice(int c);

  protected:
    bool chainExtension(engine::Vec2 p) override;
    void afterChain(engine::Vec2 p) override;
    void levelHints(engine::HintList& out) override;

  private:
    static std::size_t index(int c) { return static_cast<std::size_t>(c - 1); }

    ToolPanel panel_;
    std::array<ThumbStrip, kCategories> strips_;
    std::array<engine::Sprite*, kCategories> icons_{};
    std::array<engine::Sprite*, kCategories> features_{};
    engine::Sprite* bride_ = nullptr;
    bool nextCalled_ = false;
};
