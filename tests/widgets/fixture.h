/*
 * Gives widget tests an engine they can drive by touch and a renderer whose calls they can inspect
 * afterwards. Headless writes the pictures, builds the engine with the renderer it is handed, and
 * advances it frame by frame; RecordingRenderer turns drawing calls into a list of DrawOp in call
 * order. The engine takes ownership of the renderer, so a test that wants the list must keep a
 * plain pointer to it before moving it in.
 */
#pragma once
// A headless engine on a fixed 1/60 s clock with a renderer that writes down what it is asked
// to draw, and the placeholder pictures the widget tests use.

#include <memory>
#include <utility>
#include <vector>

#include "../support/headless.h"

namespace widgets_test {

// One recorded call. Only the fields that belong to its kind are filled: a Quad has texture, quad,
// blend and mask, a PushClip has rect, a Clear has texture and color. The rest keep their
// defaults.
struct DrawOp {
    enum Kind { Quad, PushClip, PopClip, Clear, Begin, End, Release, Flush } kind;
    // Not owned; it serves to tell which texture a call was about.
    engine::Texture* texture = nullptr;
    engine::Quad quad{};
    engine::BlendFunc blend{};
    engine::ColorMask mask{};
    engine::Rect rect{};
    engine::Color color{};
};

class RecordingRenderer : public engine::NullRenderer {
  public:
    // Grows until a test clears it, so clear it before the frame whose calls are to be examined.
    std::vector<DrawOp> ops;
    void drawQuad(engine::Texture* t, const engine::Quad& q, engine::BlendFunc b,
                  engine::ColorMask m) override {
        ops.push_back({DrawOp::Quad, t, q, b, m});
    }
    void pushClip(const engine::Rect& r) override {
        DrawOp op{DrawOp::PushClip};
        op.rect = r;
        ops.push_back(op);
    }
    void popClip() override { ops.push_back({DrawOp::PopClip}); }
    void targetClear(engine::Texture* t, engine::Color c) override {
        DrawOp op{DrawOp::Clear, t};
        op.color = c;
        ops.push_back(op);
    }
    void targetBegin(engine::Texture* t) override { ops.push_back({DrawOp::Begin, t}); }
    void targetEnd(engine::Texture* t) override { ops.push_back({DrawOp::End, t}); }
    void targetRelease(engine::Texture* t) override { ops.push_back({DrawOp::Release, t}); }
    void flush() override { ops.push_back({DrawOp::Flush}); }
};

struct Headless : test_support::HeadlessEngine {
    // The pictures are on disk before the base constructor runs, because writing them is part of
    // computing its argument. A null renderer is passed on as it is.
    explicit Headless(std::unique_ptr<engine::Renderer> r = nullptr)
        : HeadlessEngine(test_support::writePictures("velorine-widgets",
                                                     {{"thumb.png", 250, 250, {200, 180, 160, 255}},
                                                      {"brush.png", 32, 32, {255, 255, 255, 255}},
                                                      {"mark.png", 16, 16, {255, 0, 0, 255}}}),
                         backends(std::move(r))) {}
    // Static because it runs before the base class is constructed.
    static engine::Backends backends(std::unique_ptr<engine::Renderer> r) {
        engine::Backends b;
        b.renderer = std::move(r);
        return b;
    }

    // Down at `from`, `steps` moves evenly spaced to `to`, one frame apart, up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
        director.touchDown(0, from);
        // From x = 0 to x = 100 in 10 steps, the moves land on 10, 20 and so on up to 100. With
        // steps at 0 there are no moves and no division.
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            director.touchMove(0, from + (to - from) * (float(i) / float(steps)));
        }
        // No frame runs after the release, so call frames() before checking what the drag did.
        director.touchUp(0, to);
    }
};

}  // namespace widgets_test
