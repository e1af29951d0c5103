#pragma once
// Level 3: the engagement. Three items are dragged from the tool panel onto their places by the
// couple; the fourth tool opens the ring memory game over this scene, and once it is won the
// last two items appear with sparkles and Next comes in.

#include <array>

#include "frame/DragImage.h"
#include "frame/LevelScene.h"

class Engagement : public LevelScene {
  public:
    static constexpr int kDragTools = 3;

    Engagement();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<Engagement>(); }
    bool init() override;

    // Tools 1..4 on the panel; items 1..3 are the drop targets, finale items A and B the last two.
    engine::Sprite* tool(int i) const { return tools_[static_cast<std::size_t>(i)]; }
    engine::Sprite* item(int i) const { return items_[static_cast<std::size_t>(i)]; }
    engine::Sprite* finaleItem(int i) const { return finale_[static_cast<std::size_t>(i)]; }
    engine::Sprite* dragImage() const { return dragImage_.sprite(); }
    // The tools' markers: tool 1's two, then tool 2's and tool 3's.
    engine::Sprite* marker(int i) const { return markers_[static_cast<std::size_t>(i)]; }
    bool dragging(int i) const { return dragging_[static_cast<std::size_t>(i)]; }

  protected:
    bool chainExtension(engine::Vec2 p) override;
    void levelHints(engine::HintList& out) override;
    bool toolLive(int i) const;
    void touchMove(engine::Vec2 p) override;
    void touchUp(engine::Vec2 p) override;

  private:
    void startDrag(int i, engine::Vec2 p);
    void dropped(int i);
    void placed(int i);
    void openMiniGame();
    void finale();

    std::array<engine::Sprite*, 5> tools_{};  // 1..4
    std::array<engine::Sprite*, kDragTools + 1> items_{};
    std::array<engine::Sprite*, 2> finale_{};
    std::array<engine::Sprite*, 4> markers_{};
    std::array<bool, kDragTools + 1> dragging_{};
    DragImage dragImage_;
};
