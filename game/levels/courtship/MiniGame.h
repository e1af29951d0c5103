#pragma once
// The ring memory game opened from the engagement: sixteen face-down cards on a 4 × 4 board
// hide eight ring pairs. Two cards are turned per go; a pair vanishes, anything else turns back.
// With the eighth pair the game celebrates and pops itself off the engagement beneath it.

#include <array>
#include <string>

#include "frame/LevelScene.h"

class MiniGame : public LevelScene {
  public:
    static constexpr int kRings = 8;
    static constexpr int kCards = 16;

    MiniGame();
    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<MiniGame>(); }
    bool init() override;

    // Deal: one more ring number or board cell, drawn again until it is a new one.
    void getRand();
    void getRandPos();

    // Card k (1..16); its tag is its ring number.
    engine::Sprite* card(int k) const { return cards_[static_cast<std::size_t>(k)]; }
    int ringOrder(int k) const { return ringOrder_[static_cast<std::size_t>(k)]; }
    int cellOrder(int k) const { return cellOrder_[static_cast<std::size_t>(k)]; }
    // Where board cell c (1..16, row by row from the bottom left) lies.
    engine::Vec2 cellPosition(int c) const;
    int picks() const { return picks_; }
    int pairsFound() const { return pairs_; }

  protected:
    bool chainExtension(engine::Vec2 p) override;
    void levelHints(engine::HintList& out) override;
    bool cardLive(int b) const;

  private:
    void turn(int b);
    void flip(engine::Sprite* card, const std::string& picture);
    void finale();

    std::array<int, kRings + 1> ringOrder_{};  // 1..8; 0 = not drawn yet
    int ringFill_ = 1;
    std::array<int, kCards + 1> cellOrder_{};  // 1..16
    int cellFill_ = 1;
    std::array<engine::Sprite*, kCards + 1> cards_{};

    int picks_ = 0;
    int lastCard_ = 0;
    int firstCard_ = 0;
    int secondCard_ = 0;
    int firstRing_ = 0;
    int pairs_ = 0;
};
