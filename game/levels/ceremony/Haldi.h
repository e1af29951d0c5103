#pragma once
// Level 6: the haldi. First the paste is mixed: rose water, sandalwood and turmeric are poured
// into the bowl in that order and stirred with the spoon; then the level opens itself again and
// the player rubs the paste onto the bride's and the groom's faces with a leaf until both are
// covered, and Next comes in.

#include <array>

#include "frame/CoverTarget.h"
#include "frame/LevelScene.h"
#include "frame/LoopSound.h"

class Haldi : public LevelScene {
  public:
    static constexpr int kCheckPoints = 35;
    static constexpr int kStirs = 10;

    // Mixing tools; the applying sub-scene's leaf takes the first one's slot.
    enum class Tool { None, RoseWater, Sandalwood, Turmeric, Spoon, Leaf = RoseWater };

    Haldi();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<Haldi>(); }
    bool init() override;
    void onExit() override;

    void Clear_Texture();
    void Draw_Texture();

    int subScene() const { return subScene_; }
    Tool toolInUse() const { return tool_; }
    const LoopSound& loopSound() const { return loop_; }
    const CoverTarget& cover() const { return cover_; }
    // Mixing: 1 rose water, 2 sandalwood, 3 turmeric, 4 spoon.
    engine::Sprite* item(int n) const { return items_[static_cast<std::size_t>(n - 1)]; }
    engine::Sprite* inHand(int n) const { return inHand_[static_cast<std::size_t>(n - 1)]; }
    engine::Sprite* roseWaterPlace() const { return rosePlace_; }
    engine::Sprite* pourZone() const { return pourZone_; }
    engine::Sprite* bowlPaste() const { return paste_; }
    engine::Sprite* bowlMixedPaste() const { return mixed_; }
    // Applying.
    engine::Sprite* leafItem() const { return leafItem_; }
    engine::Sprite* leaf() const { return leaf_; }
    engine::Sprite* bridePaste() const { return bridePaste_; }
    engine::Sprite* groomPaste() const { return groomPaste_; }

  protected:
    void afterChain(engine::Vec2 p) override;
    void levelHints(engine::HintList& out) override;
    bool handFree() const;
    bool leafReady() const;
    void touchDown(engine::Vec2 p) override;
    void touchMove(engine::Vec2 p) override;
    void touchUp(engine::Vec2 p) override;

  private:
    void buildMixing();
    void buildApplying();
    void pour(Tool t);
    void pourRoseWater();
    void pourSandalwood();
    void pourTurmeric();
    void stir();
    // Tilts the tool over the bowl, pours with its particles and sound, and brings it home.
    void tiltAndPour(int n, engine::Vec2 over, float angle, const char* particles,
                     engine::Vec2 spout, int particleAngle, const char* loop);
    void goHome(engine::Sprite* tool, engine::Sprite* item);
    void rub(engine::Vec2 p);
    void applied();

    int subScene_ = 0;
    CoverTarget cover_;
    LoopSound loop_;
    Tool tool_ = Tool::None;
    engine::Vec2 lastTouch_;

    // Mixing.
    engine::Sprite* pourZone_ = nullptr;
    engine::Sprite* bowl_ = nullptr;
    engine::Sprite* paste_ = nullptr;
    engine::Sprite* mixed_ = nullptr;
    engine::Sprite* rosePlace_ = nullptr;
    std::array<engine::Sprite*, 4> items_{};
    std::array<engine::Sprite*, 4> inHand_{};

    // Applying.
    engine::Sprite* bg_ = nullptr;
    engine::Sprite* bed_ = nullptr;
    engine::Sprite* bride_ = nullptr;
    engine::Sprite* groom_ = nullptr;
    engine::Sprite* bridePaste_ = nullptr;
    engine::Sprite* groomPaste_ = nullptr;
    engine::Sprite* leafItem_ = nullptr;
    engine::Sprite* leaf_ = nullptr;
};
