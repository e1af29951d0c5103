#pragma once
// The jewellery levels: a character, a panel of ten items shown two at a time with an arrow
// above and below, and the item tapped last worn with a sparkle and a chime. The armband and
// the hand-ornament levels are this one shape with two tables of values.

#include <array>

#include "frame/LevelScene.h"

struct JewelleryValues {
    std::string_view sceneClass;
    const char* background;
    const char* character;
    engine::Vec2 characterAt;
    bool characterStretched;  // takes the tall screen's 1.3 like the background
    bool wornOnCharacter;     // worn item is the character's child, else the scene's
    engine::Vec2 wornAt;
    const char* wornFormat;    // "%d": item number; item 1's picture at the start
    engine::Vec2 downArrowAt;  // times (sx, sy)
    engine::Vec2 upArrowAt;
    const char* itemFormat;
    engine::Vec2 oddItemAt;
    engine::Vec2 evenItemAt;
    engine::Vec2 sparkleAt;
};

class JewelleryLevel : public LevelScene {
  public:
    explicit JewelleryLevel(const JewelleryValues& v);
    bool init() override;

    int page() const { return page_; }

  protected:
    bool chainExtension(engine::Vec2 p) override;
    void afterChain(engine::Vec2 p) override;
    void levelHints(engine::HintList& out) override;

  private:
    void turnPage(int step);

    const JewelleryValues& v_;
    int page_ = 0;
    engine::Sprite* worn_ = nullptr;
    engine::Sprite* down_ = nullptr;
    engine::Sprite* up_ = nullptr;
    std::array<engine::Sprite*, 11> items_{};  // 1..10
};

class BajuBand : public JewelleryLevel {
  public:
    BajuBand();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<BajuBand>(); }
};

class HandOrna : public JewelleryLevel {
  public:
    HandOrna();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<HandOrna>(); }
};
