#pragma once
// The game drawn for real on headless GL, for scene tests that look at pixels: the engine with
// the GL renderer in 1/60 s frames, the screen and render targets read back. Tall-screen
// layout, as every start-up sets it.

#include <cstddef>
#include <memory>

#include "app/globals.h"
#include "engine/engine.h"
#include "engine/headless_gl.h"
#include "engine/hints.h"
#include "engine/layer.h"
#include "game_harness.h"

namespace game_test {

class GlGame {
  public:
    // False when this machine has no headless GL.
    bool open() {
        gl_ = engine::HeadlessGl::create(768, 1024);
        if (!gl_) return false;
        std::unique_ptr<engine::GlRenderer> renderer = gl_->createRenderer();
        if (!renderer) return false;
        renderer_ = renderer.get();
        resetGlobalsForNewProcess();
        IPhone5 = true;
        engine::Backends b;
        b.renderer = std::move(renderer);
        engine_ = std::make_unique<engine::Engine>(packDir(), std::move(b));
        return true;
    }
    ~GlGame() {
        if (engine_) engine_->director().shutdown();
        engine_.reset();  // the renderer's GL objects go while the context lives
        gl_.reset();
        resetGlobalsForNewProcess();
    }

    engine::Director& director() { return engine_->director(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->step(1.0 / 60);
    }
    // With `hints`, the hints overlay over it, as the hosts draw it.
    engine::Image screen(bool hints = false) {
        director().draw(*renderer_);
        if (hints) {
            engine::drawHints(*renderer_, *director().runningScene(), director().designSize());
            renderer_->endFrame();
        }
        return gl_->readPixels();
    }
    engine::Image target(engine::Texture* t) { return renderer_->readTarget(t); }
    // The GL objects dropped, as a phone's browser does to a sleeping tab, and built again.
    void loseDevice() { renderer_->deviceLost(true); }
    bool restoreDevice() { return renderer_->deviceRestored(); }

  private:
    std::unique_ptr<engine::HeadlessGl> gl_;
    engine::GlRenderer* renderer_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
};

// Pixel at p, y up from the bottom row.
inline engine::Color pixelAt(const engine::Image& img, engine::Vec2 p) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const std::size_t i = (std::size_t(img.height - 1 - y) * std::size_t(img.width) + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

}  // namespace game_test
