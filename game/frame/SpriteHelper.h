#pragma once
// Sprite chores every scene repeats: make, scale, place and add a sprite in one call; the
// middle of a node; the hint hand; particle bursts.

#include <string>

#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/sprite.h"

class SpriteHelper : public engine::Layer {
  public:
    static constexpr int kHintTag = 101;

    engine::Sprite* GetSprite(engine::Node* parent);
    engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& picture,
                              engine::Vec2 position);
    engine::Sprite* GetSprite(engine::Node* parent, float scale, const std::string& picture,
                              engine::Vec2 position, int z);
    static engine::Vec2 GetMid(const engine::Node* node);

    // Hint hands; each makes a new hand and remembers it as the current hint.
    engine::Sprite* SetScaleIndication(engine::Node* parent, engine::Vec2 position, float delay);
    engine::Sprite* setMoveIndication(engine::Node* parent, engine::Vec2 from, engine::Vec2 to,
                                      float delay);
    engine::Sprite* setMoveIndication(engine::Node* parent, engine::Vec2 from, engine::Vec2 via,
                                      engine::Vec2 to, float delay);
    void HideIndication();
    void ShowIndication();
    // Removes the parent's first hint hand and forgets the current hint. A null parent only
    // forgets it.
    void ClearIndication(engine::Node* parent);
    engine::Sprite* currentHint() const { return hint_.get(); }

    engine::ParticleSystem* PlayParticle(engine::Node* parent, const std::string& file,
                                         engine::Vec2 position, float duration, int rotation,
                                         int z);
    engine::ParticleSystem* PlayParticleComp(engine::Node* parent, engine::Vec2 position);

  private:
    engine::Sprite* makeHint(engine::Node* parent, engine::Vec2 at);
    // Weak: the hand belongs to a scene, and the helper outlives every scene.
    engine::WeakPtr<engine::Sprite> hint_;
};
