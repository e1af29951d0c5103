#pragma once
// Level 4: the wedding card. Five stacked picture layers; each of the panel's five categories
// opens a strip of thumbnails that picks the picture of its layer. Nothing has to be finished:
// Next is there from the start.

#include <array>

#include "engine/widgets.h"
#include "frame/LevelScene.h"
#include "frame/ThumbStrip.h"
#include "frame/ToolPanel.h"

class CardView : public LevelScene {
  public:
    static constexpr int kCategories = 5;

    CardView();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<CardView>(); }
    bool init() override;

    // The thumbnails' handler: a tap that ends on one puts its picture on the card.
    void event(engine::Button* sender, engine::TouchEventType type);

    const ToolPanel& panel() const { return panel_; }
    const ThumbStrip& strip(int k) const { return strips_[static_cast<std::size_t>(k - 1)]; }
    engine::Sprite* cardLayer(int k) const { return layers_[static_cast<std::size_t>(k - 1)]; }
    int selectedCategory() const { return panel_.openedStrip(); }

  protected:
    bool chainExtension(engine::Vec2 p) override;
    void afterChain(engine::Vec2 p) override;
    void levelHints(engine::HintList& out) override;

  private:
    ToolPanel panel_;
    std::array<ThumbStrip, kCategories> strips_;
    std::array<engine::Sprite*, kCategories> layers_{};
};
