#pragma once
// Draws through the Renderer interface into a headless framebuffer and reads the pixels back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/headless_gl.h"
#include "engine/texture.h"

namespace engine::testing {

inline Image solidImage(int w, int h, Color c) {
    Image img{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4)};
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c.r;
        img.rgba[i + 1] = c.g;
        img.rgba[i + 2] = c.b;
        img.rgba[i + 3] = c.a;
    }
    return img;
}

// A quad over `r` showing the whole picture.
inline Quad quadOver(const Rect& r, Color color = {}) {
    Quad q;
    q.pos[0] = {r.minX(), r.minY()};
    q.pos[1] = {r.maxX(), r.minY()};
    q.pos[2] = {r.minX(), r.maxY()};
    q.pos[3] = {r.maxX(), r.maxY()};
    q.uv[0] = {0, 1};
    q.uv[1] = {1, 1};
    q.uv[2] = {0, 0};
    q.uv[3] = {1, 0};
    q.color = color;
    return q;
}

// A quad showing a render target's texture, which holds its bottom row first.
inline Quad targetQuadOver(const Rect& r) {
    Quad q = quadOver(r);
    for (Vec2& uv : q.uv) uv.y = 1 - uv.y;
    return q;
}

// Pixel (x, y) with y up from the bottom row, as the design space counts.
inline Color pixelAt(const Image& img, int x, int y) {
    const std::size_t i = (std::size_t(img.height - 1 - y) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

inline std::string str(Color c) {
    std::string s = "(";
    for (int v : {c.r, c.g, c.b}) s.append(std::to_string(v)).append(", ");
    return s.append(std::to_string(c.a)).append(")");
}

// Software rasterising rounds a little differently from the arithmetic here.
inline ::testing::AssertionResult near(Color actual, Color expected, int tolerance = 2) {
    auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure() << str(actual) << " is not " << str(expected);
    return ::testing::AssertionSuccess();
}

class DrawTest : public ::testing::Test {
  protected:
    static constexpr Size kDesign{768, 1024};

    void SetUp() override { open(768, 1024); }
    void TearDown() override {
        r.reset();  // GL objects go while the context is alive
        gl.reset();
    }
    void open(int width, int height) {
        r.reset();
        gl = HeadlessGl::create(width, height);
        ASSERT_TRUE(gl) << "no headless GL context";
        r = gl->createRenderer();
        ASSERT_TRUE(r) << "no GL renderer";
    }
    // A picture held in memory rather than in a file.
    RefPtr<Texture> picture(const Image& img) {
        auto t = make<Texture>("memory.png", "(in memory)", img.width, img.height);
        EXPECT_TRUE(r->upload(t.get(), img));
        return t;
    }
    RefPtr<Texture> solid(Color c) { return picture(solidImage(4, 4, c)); }
    Image shot() { return gl->readPixels(); }

    std::unique_ptr<HeadlessGl> gl;
    std::unique_ptr<GlRenderer> r;
};

}  // namespace engine::testing
