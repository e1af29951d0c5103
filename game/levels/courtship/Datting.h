#pragma once
// Level 2: the coffee date. The player decorates the café from three strips and then serves
// the couple in a fixed order: fries and a tissue onto the table, coffee from the machine
// (behind a rewarded video), fries for the bride and then the groom, a wipe of each mouth.
// The last wipe brings in Next.

#include <array>
#include <functional>
#include <vector>

#include "ads/RewardedUnlock.h"
#include "engine/widgets.h"
#include "frame/DragImage.h"
#include "frame/LevelScene.h"
#include "frame/ThumbStrip.h"
#include "frame/ToolPanel.h"

class Datting : public LevelScene {
  public:
    // What the finger is carrying.
    enum class Drag { None, PanelFries, PanelTissue, Cup, TableFries, TableTissue };

    Datting();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<Datting>(); }
    bool init() override;
    void update(float dt) override;

    // The thumbnails' handler: a tap that ends on one puts its decoration up.
    void event(engine::Button* sender, engine::TouchEventType type);

    const ToolPanel& panel() const { return panel_; }
    const ThumbStrip& strip(int set) const { return strips_[static_cast<std::size_t>(set - 1)]; }
    const RewardedUnlock& reward() const { return reward_; }
    int selectedSet() const { return panel_.openedStrip(); }
    Drag dragging() const { return drag_; }
    engine::Sprite* mouthTarget() const { return mouth_; }
    engine::Sprite* dragImage() const { return dragImage_.sprite(); }

  protected:
    void touchMove(engine::Vec2 p) override;
    void touchUp(engine::Vec2 p) override;
    bool chainExtension(engine::Vec2 p) override;
    void afterChain(engine::Vec2 p) override;
    void levelHints(engine::HintList& out) override;

  private:
    void buildCafe();
    void buildCoffeeCorner();

    // The serving steps (DattingServing.cpp).
    bool serveTouchDown(engine::Vec2 p);
    void serveHints(engine::HintList& out) const;
    void startDrag(Drag kind, const char* picture, engine::Vec2 p);
    engine::Sprite* dropTarget() const;
    void drop();
    void putOnTable(engine::Sprite* item, engine::Sprite* usedTool, engine::Sprite* nextTool);
    void openCoffee();
    void brewCoffee();
    void feed();
    void wipe();
    void atMouth(std::vector<engine::act::ActionPtr> there, std::function<void()> then);
    void returnShort(Drag kind);
    void showHint(engine::Sprite* from);
    void moveMouth(engine::Vec2 at) { mouth_->setPosition(at); }

    ToolPanel panel_;
    std::array<ThumbStrip, 3> strips_;
    RewardedUnlock reward_;
    DragImage dragImage_;
    Drag drag_ = Drag::None;

    engine::Sprite* mouth_ = nullptr;
    std::array<engine::Sprite*, 3> slots_{};  // decoration slots 1..3
    engine::Sprite* cupL_ = nullptr;
    engine::Sprite* cupR_ = nullptr;
    engine::Sprite* tableFries_ = nullptr;
    engine::Sprite* tableTissue_ = nullptr;
    engine::Sprite* badge_ = nullptr;
    engine::Sprite* coffeeBg_ = nullptr;
    engine::Sprite* coffeePop_ = nullptr;
    engine::Sprite* filledCup_ = nullptr;
    engine::Sprite* coffeePanel_ = nullptr;
    engine::Sprite* emptyCup_ = nullptr;
};
