// The whole game played through, drawn every frame into a renderer that keeps what it was
// handed: whenever the director says the next frame need not be drawn, drawing it anyway gives
// exactly the last frame again, hints overlay included. A window that skips those frames shows
// what a player would have seen.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "autoplay/Playthrough.h"
#include "engine/hints.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "session.h"

namespace {

// Everything a frame hands over, as words; drawing into render targets is left out, and only
// noted.
class KeepingRenderer final : public engine::Renderer {
  public:
    void beginFrame(engine::Size design, engine::Color clear) override {
        frame.clear();
        words(design.width, design.height);
        colour(clear);
    }
    void endFrame() override {}
    void drawQuad(engine::Texture* t, const engine::Quad& q, engine::BlendFunc b,
                  engine::ColorMask m) override {
        if (inTarget_ > 0) return;
        frame.push_back(t ? static_cast<std::uint32_t>(t->id()) : 0);
        for (int i = 0; i < 4; ++i) words(q.pos[i].x, q.pos[i].y, q.uv[i].x, q.uv[i].y);
        colour(q.color);
        frame.insert(frame.end(), {b.src, b.dst,
                                   std::uint32_t(m.r) | std::uint32_t(m.g) << 1 |
                                       std::uint32_t(m.b) << 2 | std::uint32_t(m.a) << 3});
    }
    void pushClip(const engine::Rect& r) override {
        if (inTarget_ == 0) words(r.minX(), r.minY(), r.maxX(), r.maxY());
    }
    void popClip() override {
        if (inTarget_ == 0) frame.push_back(1);
    }
    void drawOverlay(engine::Color c) override { colour(c); }
    void targetClear(engine::Texture*, engine::Color) override { targetDrawn = true; }
    void targetBegin(engine::Texture*) override {
        ++inTarget_;
        targetDrawn = true;
    }
    void targetEnd(engine::Texture*) override { --inTarget_; }
    void targetRelease(engine::Texture*) override {}
    void flush() override {}
    int drawCalls() const override { return 0; }

    std::vector<std::uint32_t> frame;
    bool targetDrawn = false;

  private:
    template <typename... F>
    void words(F... f) {
        (frame.push_back(std::bit_cast<std::uint32_t>(f)), ...);
    }
    void colour(engine::Color c) { frame.push_back(std::bit_cast<std::uint32_t>(c)); }
    int inTarget_ = 0;
};

struct Watch {
    std::int64_t frames = 0, skippable = 0, wrong = 0;
    std::string firstWrong;
};

class WatchingView final : public cli::SessionView {
  public:
    explicit WatchingView(Watch& w) : watch_(w) {}
    std::unique_ptr<engine::Renderer> createRenderer() override {
        auto r = std::make_unique<KeepingRenderer>();
        renderer_ = r.get();
        return r;
    }
    bool screenshot(engine::Engine&, const std::string&) override { return true; }
    void frameDone(engine::Engine& e) override {
        engine::Director& d = e.director();
        const bool needed = d.needsDraw();
        // A cover rubbed between frames shows new pixels through the same quads.
        const bool targetDrawn = std::exchange(renderer_->targetDrawn, false);
        const std::vector<std::uint32_t> last = renderer_->frame;
        d.draw(*renderer_);
        if (engine::Scene* scene = d.runningScene())
            engine::drawHints(*renderer_, engine::hintShapes(*scene, d.designSize()));
        ++watch_.frames;
        if (needed || watch_.frames == 1) return;
        ++watch_.skippable;
        if ((targetDrawn || renderer_->frame != last) && watch_.wrong++ == 0)
            watch_.firstWrong =
                "frame " + std::to_string(watch_.frames) + " on " +
                std::string(d.runningScene() ? d.runningScene()->className() : "no scene");
    }

  private:
    Watch& watch_;
    KeepingRenderer* renderer_ = nullptr;
};

TEST(Redraw, AFrameTheDirectorCallsUnchangedDrawsTheSameAsTheLastThroughTheWholeGame) {
    resetGlobalsForNewProcess();
    Watch watch;
    cli::Session session(cli::SessionConfig{VELORINE_TEST_ASSETS, "", 1, false}, nullptr,
                         std::make_unique<WatchingView>(watch));
    const cli::autoplay::Playthrough played =
        cli::autoplay::playThrough(session, "", [](const std::string&) {});
    EXPECT_EQ(played.completed, 14);
    EXPECT_EQ(watch.wrong, 0) << "first at " << watch.firstWrong;
    // The check saw still screens: the chat's and the level map's waits among them.
    EXPECT_GT(watch.skippable, watch.frames / 20) << watch.skippable << " of " << watch.frames;
}

}  // namespace
