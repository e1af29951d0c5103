#pragma once
// The title screen: the couple, the title, Play, the two store links and the sound switch,
// with the banner kept on screen.

#include "engine/hints.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "frame/FrameConstants.h"
#include "frame/SceneBuilder.h"

class HelloWorld : public engine::Layer, public engine::HintSource {
  public:
    // Opacity states.
    static constexpr int kReady = opacity::kIdle;
    static constexpr int kPlayPressed = opacity::kOpen;
    static constexpr int kTitleJumping = 250;

    static engine::RefPtr<engine::Scene> createScene() { return createSceneOf<HelloWorld>(); }
    static engine::RefPtr<HelloWorld> create() { return createLayer<HelloWorld>(); }
    std::string_view className() const override { return "HelloWorld"; }
    // What onTouchBegan would act on now.
    void hints(engine::HintList& out) override;
    bool init() override;

    int offset() const { return offset_; }

  private:
    void onTouchBegan(engine::Vec2 world);
    void onKeyReleased(int keyCode);
    void toggleSound();

    int offset_ = 0;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* couple_ = nullptr;
    engine::Sprite* title_ = nullptr;
    engine::Sprite* titleText_ = nullptr;
    engine::Sprite* play_ = nullptr;
    engine::Sprite* more_ = nullptr;
    engine::Sprite* rate_ = nullptr;
    engine::Sprite* sound_ = nullptr;
};
