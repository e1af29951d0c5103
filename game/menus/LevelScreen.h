#pragma once
// The level map.

#include "engine/layer.h"
#include "engine/sprite.h"

class LevelScreen : public engine::Layer {
  public:
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<LevelScreen> create();
    std::string_view className() const override { return "LevelScreen"; }
    bool init() override;

  private:
    engine::Sprite* button_ = nullptr;
};
