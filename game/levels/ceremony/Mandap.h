#pragma once
// Level 14, the last: decorating the wedding altar. Seven tools on a paged panel, used in their
// order: five are dragged onto the altar, where each puts up its decoration, and two open a
// full-screen picture that an arrow closes. Tool 5 waits behind a rewarded video. Closing the
// last picture brings in Next, which starts the run again from level 1 on the level map.

#include <array>

#include "ads/RewardedUnlock.h"
#include "frame/DragImage.h"
#include "frame/LevelScene.h"
#include "frame/ToolPanel.h"

class Mandap : public LevelScene {
  public:
    static constexpr int kTools = 7;

    Mandap();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<Mandap>(); }
    bool init() override;
    void update(float dt) override;

    const ToolPanel& panel() const { return panel_; }
    const RewardedUnlock& reward() const { return reward_; }
    // Decoration n (1..7): a place on the altar, or for 3 and 7 a full-screen picture.
    engine::Sprite* decoration(int n) const { return decorations_[static_cast<std::size_t>(n)]; }
    // The arrow that closes picture 3 or 7.
    engine::Sprite* closeArrow(int n) const { return n == 3 ? close3_ : close7_; }
    engine::Sprite* badge() const { return badge_; }
    engine::Sprite* toolInHand() const { return hand_.sprite(); }
    engine::Sprite* probe() const { return probe_; }
    // The tool being dragged, 0 when none.
    int dragging() const { return dragging_; }

  protected:
    void touchMove(engine::Vec2 p) override;
    void touchUp(engine::Vec2 p) override;
    bool chainExtension(engine::Vec2 p) override;
    void levelHints(engine::HintList& out) override;

  private:
    void buildAltar();
    void buildDecorations();
    bool toolLive(int n) const;
    bool toolReady(int n, engine::Vec2 p) const;
    bool closeHit(int n, engine::Vec2 p) const;
    void turnPage(int step);
    void takeTool(int n, engine::Vec2 p);
    void place(int n);
    void openPicture(int n);
    void closePicture(int n);

    ToolPanel panel_;
    RewardedUnlock reward_;
    DragImage hand_;
    int dragging_ = 0;
    engine::Sprite* probe_ = nullptr;
    std::array<engine::Sprite*, kTools + 1> decorations_{};  // 1..7
    engine::Sprite* close3_ = nullptr;
    engine::Sprite* close7_ = nullptr;
    engine::Sprite* badge_ = nullptr;
};
