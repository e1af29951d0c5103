#pragma once
// Level 5: henna on the bride's hand. The player picks one of ten designs from a strip and
// works it onto the hand with three tools in turn: the cone, rubbed over the hand until the
// wet paste shows through the cover; the spray, which darkens the paste; the drier, run until
// done. Then Next comes in and the design strip returns for another go.

#include <array>

#include "engine/particles.h"
#include "engine/widgets.h"
#include "frame/CoverTarget.h"
#include "frame/LevelScene.h"
#include "frame/LoopSound.h"

class HandMehndi : public LevelScene {
  public:
    static constexpr int kDesigns = 10;
    static constexpr int kConeNeeded = 70;  // of the 75 check points
    static constexpr int kSprayDone = 250;  // the dark paste's opacity that ends the spray
    static constexpr int kDrierMoves = 100;

    enum class Tool { None, Cone, Spray, Drier };

    HandMehndi();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<HandMehndi>(); }
    bool init() override;
    void onExit() override;

    // The design buttons' handler: a tap that ends on one starts that design.
    void event(engine::Button* sender, engine::TouchEventType type);
    void Draw_Texture();
    void Clear_Texture();

    Tool toolInUse() const { return tool_; }
    int drierMoves() const { return drierMoves_; }
    const CoverTarget& cover() const { return cover_; }
    const LoopSound& loopSound() const { return loop_; }
    engine::ScrollView* designView() const { return view_; }
    engine::Button* designButton(int i) const { return buttons_[static_cast<std::size_t>(i - 1)]; }
    // 1 cone, 2 spray, 3 drier.
    engine::Sprite* toolBox(int n) const { return boxes_[static_cast<std::size_t>(n - 1)]; }
    engine::Sprite* toolIcon(int n) const { return icons_[static_cast<std::size_t>(n - 1)]; }
    engine::Sprite* toolInHand(int n) const { return inHand_[static_cast<std::size_t>(n - 1)]; }
    engine::Sprite* wetDesign() const { return wet_; }
    engine::Sprite* dryDesign() const { return dry_; }

  protected:
    bool chainExtension(engine::Vec2 p) override;
    void levelHints(engine::HintList& out) override;
    bool toolReady(Tool t) const;
    void touchDown(engine::Vec2 p) override;
    void touchMove(engine::Vec2 p) override;
    void touchUp(engine::Vec2 p) override;

  private:
    void buildHand();
    void buildPanel();
    void buildTools();
    void chooseDesign(int i);
    void pickUp(Tool t, engine::Vec2 p);
    void coneMove(engine::Vec2 p);
    void sprayMove(engine::Vec2 p);
    void drierMove(engine::Vec2 p);
    void endCone();
    void endSpray();
    void endDrier();
    void putBack(Tool t);
    void burst();
    void loopWhileOnPaste(const char* file);

    CoverTarget cover_;
    LoopSound loop_;
    Tool tool_ = Tool::None;
    int drierMoves_ = 0;
    engine::Vec2 lastTouch_;

    engine::Sprite* bg_ = nullptr;
    engine::Sprite* anchor_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    engine::Sprite* wet_ = nullptr;
    engine::Sprite* wetFixed_ = nullptr;
    engine::Sprite* dry_ = nullptr;
    engine::Sprite* dryFixed_ = nullptr;
    engine::ScrollView* view_ = nullptr;
    std::array<engine::Button*, kDesigns> buttons_{};
    std::array<engine::Sprite*, 3> boxes_{};
    std::array<engine::Sprite*, 3> icons_{};
    std::array<engine::Sprite*, 3> inHand_{};
    engine::ParticleSystem* sprayParticles_ = nullptr;
    engine::ParticleSystem* drierParticles_ = nullptr;
};
