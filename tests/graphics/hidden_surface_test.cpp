// A frame drawn over many times skips the pixels that later opaque quads cover. Skipping must
// not change one pixel: the same drawing into a render target (which has no depth buffer, so
// everything is drawn in full) is the reference. The covering parts of round and cut-out
// pictures lie against see-through texels, so some pictures are drawn many times enlarged: a
// part reaching a smooth sample of a see-through texel would show over pixels.

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "draw_fixture.h"

namespace engine::testing {
namespace {

// RGBA pictures of the kinds sprites have: soft edges, holes, cut-outs, flat opaque.
Image makeImage(int w, int h, const std::function<std::uint8_t(int, int)>& alpha,
                std::uint8_t hue) {
    Image img{w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &img.rgba[(std::size_t(y) * w + x) * 4];
            p[0] = hue;
            p[1] = std::uint8_t(x * 255 / w);
            p[2] = std::uint8_t(y * 255 / h);
            p[3] = alpha(x, y);
        }
    }
    return img;
}

std::uint8_t disc(int x, int y, int size) {
    const float c = (size - 1) / 2.f;
    const float d = std::hypot(x - c, y - c) / c;
    return std::uint8_t(std::fmin(1.f, std::fmax(0.f, (1.f - d) * 6.f)) * 255);
}

struct Draw {
    int picture;  // -1: untextured
    Quad quad;
    BlendFunc blend;
    ColorMask mask;
    bool clipped;
};

class HiddenSurfaceTest : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        pictures_.push_back(picture(makeImage(
            768, 1024, [](int, int) { return 255; }, 90)));
        pictures_.push_back(picture(makeImage(
            96, 96, [](int x, int y) { return disc(x, y, 96); }, 200)));
        // A ring: opaque but for a see-through hole in the middle.
        pictures_.push_back(picture(makeImage(
            64, 64,
            [](int x, int y) {
                const float d = std::hypot(x - 31.5f, y - 31.5f);
                return std::uint8_t(d < 12 ? 0 : 255);
            },
            30)));
        // Opaque but for one clear column left of the middle.
        pictures_.push_back(picture(makeImage(
            80, 40, [](int x, int) { return std::uint8_t(x == 30 ? 0 : 255); }, 140)));
        pictures_.push_back(picture(makeImage(
            8, 8, [](int, int) { return 255; }, 250)));
        // Small and hard-edged, drawn up to thirty times its size.
        pictures_.push_back(picture(makeImage(
            14, 14,
            [](int x, int y) {
                return std::uint8_t(std::hypot(x - 6.5f, y - 6.5f) < 6.5f ? 255 : 0);
            },
            60)));
        // Opaque below a staircase, one soft step, see-through above.
        pictures_.push_back(picture(makeImage(
            20, 16,
            [](int x, int y) {
                return std::uint8_t(y > x / 2 + 3 ? 255 : y == x / 2 + 3 ? 128 : 0);
            },
            170)));
    }

    std::vector<Draw> scene() {
        std::uint32_t seed = 7;
        auto next = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return int((seed >> 8) % unsigned(n));
        };
        std::vector<Draw> draws;
        draws.push_back({0, quadOver(Rect(0, 0, 768, 1024)), {}, {}, false});
        for (int i = 0; i < 160; ++i) {
            Draw d;
            d.picture = next(8) - 1;  // some untextured
            if (d.picture == 0) d.picture = 1;
            const float grow = d.picture >= 5 && i % 2 == 0 ? 2.f : 1.f;
            const float w = float(40 + next(220)) * grow, h = float(40 + next(220)) * grow;
            const float cx = float(next(768)), cy = float(next(1024));
            const float a = float(next(360)) * 3.14159265f / 180;
            const Vec2 ax{std::cos(a) * w / 2, std::sin(a) * w / 2};
            const Vec2 ay{-std::sin(a) * h / 2, std::cos(a) * h / 2};
            const bool turned = i % 3 == 0;
            const Vec2 c{cx, cy}, bx = turned ? ax : Vec2{w / 2, 0},
                                  by = turned ? ay : Vec2{0, h / 2};
            d.quad.pos[0] = c - bx - by;
            d.quad.pos[1] = c + bx - by;
            d.quad.pos[2] = c - bx + by;
            d.quad.pos[3] = c + bx + by;
            // Whole picture, flipped, or a part of it.
            float u0 = 0, u1 = 1, v0 = 1, v1 = 0;
            if (i % 4 == 1) std::swap(u0, u1);
            if (i % 5 == 2) {
                u0 = 0.2f;
                u1 = 0.7f;
                v0 = 0.9f;
                v1 = 0.3f;
            }
            d.quad.uv[0] = {u0, v0};
            d.quad.uv[1] = {u1, v0};
            d.quad.uv[2] = {u0, v1};
            d.quad.uv[3] = {u1, v1};
            d.quad.color = {std::uint8_t(155 + next(100)), 255, std::uint8_t(155 + next(100)),
                            std::uint8_t(i % 6 == 0 ? 120 : 255)};
            d.blend = i % 11 == 0  ? BlendFunc{blend::kOne, blend::kOne}
                      : i % 7 == 0 ? BlendFunc{blend::kSrcAlpha, blend::kOneMinusSrcAlpha}
                                   : BlendFunc{};
            d.mask = i % 13 == 0 ? ColorMask{true, false, true, true} : ColorMask{};
            d.clipped = i % 9 == 0;
            draws.push_back(d);
            // A nearly full-screen quad that is not a parallelogram covers nothing it may not.
            if (i == 100) {
                Draw skew = draws.back();
                skew.picture = -1;
                skew.quad = quadOver(Rect(0, 0, 768, 1024), {40, 40, 40, 255});
                skew.quad.pos[3] = {700, 900};
                skew.blend = {};
                skew.mask = {};
                skew.clipped = false;
                draws.push_back(skew);
            }
        }
        // Near misses: a small quad under a big opaque one that leaves one pixel of it showing,
        // on each side in turn. Leaving it out would lose that pixel.
        for (int k = 0; k < 4; ++k) {
            const float x = float(60 + 160 * k), y = 900;
            draws.push_back({-1, quadOver(Rect(x, y, 40, 40), {250, 60, 60, 255}), {}, {}, false});
            const Rect over = k == 0   ? Rect(x - 20, y - 20, 59, 80)
                              : k == 1 ? Rect(x + 1, y - 20, 59, 80)
                              : k == 2 ? Rect(x - 20, y - 20, 80, 59)
                                       : Rect(x - 20, y + 1, 80, 59);
            draws.push_back({-1, quadOver(over, {90, 200, 90, 255}), {}, {}, false});
        }
        return draws;
    }

    void drawAll(const std::vector<Draw>& draws) {
        for (std::size_t i = 0; i < draws.size(); ++i) {
            const Draw& d = draws[i];
            if (d.clipped) r->pushClip(Rect(100, 200, 400, 500));
            r->drawQuad(d.picture < 0 ? nullptr : pictures_[std::size_t(d.picture)].get(), d.quad,
                        d.blend, d.mask);
            if (d.clipped) r->popClip();
            if (i == 40) r->drawOverlay({10, 20, 30, 255});  // hides all before it
            if (i == 120) r->drawOverlay({200, 0, 0, 90});
        }
    }

    std::vector<RefPtr<Texture>> pictures_;
};

TEST_F(HiddenSurfaceTest, SkippingCoveredPixelsChangesNoPixel) {
    const std::vector<Draw> draws = scene();
    const Color clear{0, 0, 60, 255};

    r->beginFrame(kDesign, clear);
    drawAll(draws);
    r->endFrame();
    const int frameCalls = r->drawCalls();
    const int hidden = r->hiddenQuads();
    const Image frame = shot();

    auto target = make<Texture>("reference", 768, 1024);
    r->targetClear(target.get(), clear);
    r->targetBegin(target.get());
    drawAll(draws);
    r->targetEnd(target.get());
    const int referenceCalls = r->drawCalls() - frameCalls;
    const Image reference = r->readTarget(target.get());

    // The frame took the depth pass and left out what the overlays hid wholly; the target drew
    // everything in full.
    EXPECT_GT(hidden, 40);
    EXPECT_LE(frameCalls, referenceCalls + 1);
    ASSERT_EQ(frame.rgba.size(), reference.rgba.size());
    int differing = 0, worst = 0;
    for (std::size_t i = 0; i < frame.rgba.size(); ++i) {
        const int d = std::abs(int(frame.rgba[i]) - int(reference.rgba[i]));
        if (d > 0) ++differing;
        worst = std::max(worst, d);
    }
    EXPECT_EQ(worst, 0) << differing << " channel values differ";
}

}  // namespace
}  // namespace engine::testing
