// The autoplay on the page: the same session and drivers as `velorine autoplay`, drawing on the
// canvas. The drivers play frame after frame as fast as they can; every few milliseconds the
// picture is drawn and the browser gets its loop back until its next animation frame, so the
// page stays live and shows the game being played.

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/LevelTable.h"
#include "autoplay/Playthrough.h"
#include "engine/gl_renderer.h"
#include "page.h"
#include "session.h"
#include "web_host.h"

namespace velorine::web {

namespace {

// Game time played between two pictures at most, in milliseconds of the page's time.
constexpr double kSliceMs = 12;

class PageView final : public cli::SessionView {
  public:
    explicit PageView(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context) : context_(context) {}
    ~PageView() override { emscripten_webgl_destroy_context(context_); }

    std::unique_ptr<engine::Renderer> createRenderer() override {
        std::unique_ptr<engine::GlRenderer> gl = engine::GlRenderer::create();
        gl_ = gl.get();
        return gl;
    }

    bool screenshot(engine::Engine&, const std::string& path) override {
        std::fprintf(stderr, "velorine: no screenshot %s on the page\n", path.c_str());
        return false;
    }

    void frameDone(engine::Engine& engine) override {
        const double now = emscripten_get_now();
        if (now - sliceStart_ < kSliceMs) return;
        const engine::Size buffer = fitCanvas(nullptr);
        gl_->setFramebuffer(0, static_cast<int>(buffer.width), static_cast<int>(buffer.height));
        engine.director().draw(*gl_);
        gl_->endFrame();
        if (!drawn_) {
            drawn_ = true;
            pageReady();
        }
        velorine_page_next_frame();
        sliceStart_ = emscripten_get_now();
    }

  private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_;
    engine::GlRenderer* gl_ = nullptr;  // owned by the engine
    double sliceStart_ = 0;
    bool drawn_ = false;
};

}  // namespace

int playAutoplay() {
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = makeContext({});
    if (!context) {
        std::fprintf(stderr, "velorine: this browser has no WebGL\n");
        return 1;
    }
    // A first launch, as the command's fresh store is; the page's own store is left alone.
    cli::Session session(cli::SessionConfig{kAssetDir, "", 1, false}, nullptr,
                         std::make_unique<PageView>(context));
    const cli::autoplay::Playthrough played =
        cli::autoplay::playThrough(session, "", [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            const bool level =
                line.starts_with("level ") && line.find(": done in ") != std::string::npos;
            velorine_page_autoplay_line(line.c_str(), level ? 1 : 0);
        });
    velorine_page_autoplay_end(played.completed, kLevelCount);
    return played.failures == 0 && !played.stopped ? 0 : 1;
}

}  // namespace velorine::web
