#pragma once
// A headless engine on a fixed 1/60 s clock with a renderer that writes down what it is asked
// to draw, and the placeholder pictures the widget tests use.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/layer.h"

namespace widgets_test {

struct DrawOp {
    enum Kind { Quad, PushClip, PopClip, Clear, Begin, End, Release, Flush } kind;
    engine::Texture* texture = nullptr;
    engine::Quad quad{};
    engine::BlendFunc blend{};
    engine::ColorMask mask{};
    engine::Rect rect{};
    engine::Color color{};
};

class RecordingRenderer : public engine::NullRenderer {
  public:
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

inline std::string pictureDir() {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("velorine-widgets-" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto write = [&](const char* name, int w, int h, engine::Color c) {
        engine::Image img{w, h, {}};
        for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, c.a});
        engine::writePng((dir / name).string(), img);
    };
    write("thumb.png", 250, 250, {200, 180, 160, 255});
    write("brush.png", 32, 32, {255, 255, 255, 255});
    write("mark.png", 16, 16, {255, 0, 0, 255});
    return dir.string();
}

struct Headless {
    explicit Headless(std::unique_ptr<engine::Renderer> r = nullptr)
        : engine(pictureDir(), backends(std::move(r))) {}
    static engine::Backends backends(std::unique_ptr<engine::Renderer> r) {
        engine::Backends b;
        b.renderer = std::move(r);
        return b;
    }
    engine::Engine engine;
    engine::Director& director = engine.director();

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    void tap(engine::Vec2 p) {
        director.touchDown(0, p);
        frames(1);
        director.touchUp(0, p);
    }
    // Down at `from`, `steps` moves evenly spaced to `to`, one frame apart, up at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
        director.touchDown(0, from);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            director.touchMove(0, from + (to - from) * (float(i) / float(steps)));
        }
        director.touchUp(0, to);
    }
};

}  // namespace widgets_test
