#pragma once
// The title screen.

#include "engine/layer.h"
#include "engine/sprite.h"

class HelloWorld : public engine::Layer {
  public:
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<HelloWorld> create();
    std::string_view className() const override { return "HelloWorld"; }
    bool init() override;

  private:
    engine::Sprite* play_ = nullptr;
};
