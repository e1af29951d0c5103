// The solid parts of a picture: every smooth sample inside them must read opaque texels only,
// with half a texel to spare, and they should cover most of what is opaque.

#include "gles/solid_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

using gles::Corners;

// A test picture given as a formula for the alpha of texel (x, y). A minShare of 0 also tells the
// test that no parts at all may be found.
struct Picture {
    std::string name;
    int width, height;
    std::function<std::uint8_t(int, int)> alpha;
    float minShare;  // of the opaque texels the parts should cover
};

// Only alpha differs from texel to texel; the colour bytes are a constant 200. Rows follow each
// other without padding, four bytes a texel.
std::vector<std::uint8_t> pixels(const Picture& p) {
    std::vector<std::uint8_t> rgba(std::size_t(p.width) * std::size_t(p.height) * 4, 200);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4 + 3] = p.alpha(x, y);
    return rgba;
}

// Tests a convex shape in either winding: the point is inside when it lies on the same side of
// each edge. A cross product of 0 means it is on the edge's line and decides nothing, so corners
// and edges count as inside. For the unit square, (0.5, 0.5) gives 0.5 for each edge, while (2,
// 0.5) gives 0.5 and then -1 and is refused.
bool inside(const Corners<4>& c, Vec2 q) {
    bool any = false, sign = false;
    for (int i = 0; i < c.count; ++i) {
        const Vec2 a = c.points[i], b = c.points[(i + 1) % c.count];
        const float cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        if (cross == 0) continue;
        if (any && (cross > 0) != sign) return false;
        any = true;
        sign = cross > 0;
    }
    return true;
}

// The distance d is 0 at the centre and 1 at the middle of each side. Alpha reaches 255 only where
// (1 - d) * soft is at least 1: up to d = 7/8 for a soft of 8, and up to 2/3 for 3. The cast cuts
// off fractions, so a value just short of full becomes 254 and is not opaque.
std::uint8_t disc(int x, int y, int size, float soft) {
    const float c = (size - 1) / 2.f;
    const float d = std::hypot(x - c, y - c) / c;
    return std::uint8_t(std::fmin(1.f, std::fmax(0.f, (1.f - d) * soft)) * 255);
}

TEST(SolidParts, EverySampleInsideReadsOnlyOpaqueTexels) {
    const std::vector<Picture> pictures = {
        {"soft disc", 256, 256, [](int x, int y) { return disc(x, y, 256, 8); }, 0.9f},
        {"small disc", 24, 24, [](int x, int y) { return disc(x, y, 24, 3); }, 0.5f},
        {"wide oval", 200, 60,
         [](int x, int y) {
             // Offsets are scaled by half the width and half the height, so the oval's edge is one
             // constant in both directions. It is a hard edge, with no partly clear texels.
             const float dx = (x - 99.5f) / 100, dy = (y - 29.5f) / 30;
             return std::uint8_t(dx * dx + dy * dy < 0.9f ? 255 : 0);
         },
         0.8f},
        {"ring", 64, 64,
         [](int x, int y) { return std::uint8_t(std::hypot(x - 31.5f, y - 31.5f) < 12 ? 0 : 255); },
         0.3f},
        {"clear column", 80, 40, [](int x, int) { return std::uint8_t(x == 30 ? 0 : 255); }, 0.6f},
        {"one soft texel", 30, 30,
         [](int x, int y) { return std::uint8_t(x == 9 && y == 20 ? 254 : 255); }, 0.5f},
        {"opaque to its edges but a notch", 50, 50,
         [](int x, int y) { return std::uint8_t(x > 40 && y < 6 ? 0 : 255); }, 0.8f},
        {"nothing opaque", 16, 16, [](int, int) { return std::uint8_t(254); }, 0},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const std::vector<std::uint8_t> rgba = pixels(p);
        const gles::SolidParts parts = gles::solidParts(rgba.data(), p.width, p.height);
        // Coordinates past the border are clamped to the nearest texel, as clamp-to-edge sampling
        // does, so a part may touch the border of a picture that is opaque there. Only 255 counts;
        // 254 does not.
        auto opaque = [&](int x, int y) {
            x = std::clamp(x, 0, p.width - 1);
            y = std::clamp(y, 0, p.height - 1);
            return rgba[(std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4 + 3] == 255;
        };
        long opaqueTexels = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) opaqueTexels += opaque(x, y);
        // Samples on a grid of quarter texels, edges included: every texel a smooth sample
        // there may weigh, give or take half a texel, is opaque.
        float covered = 0;
        int bad = 0;
        for (int k = 0; k < parts.count; ++k) {
            const Corners<4>& part = parts.part[k];
            EXPECT_EQ(part.count, 4);
            // The corners run from 0 to 1 across the picture, so the area is scaled up to texels:
            // a quarter of a 64 x 64 picture is 0.25 * 64 * 64 = 1024.
            covered += part.area() * float(p.width) * float(p.height);
            for (int j = 0; j <= p.height * 4; ++j) {
                for (int i = 0; i <= p.width * 4; ++i) {
                    const float x = float(i) / 4, y = float(j) / 4;
                    if (!inside(part, {x / float(p.width), y / float(p.height)})) continue;
                    // Texel tx spans tx to tx + 1. A smooth sample weighs the texels within half a
                    // texel of it, and the spare half widens that to one: at x = 10 these are
                    // texels 9 and 10, at x = 10.25 they are 9, 10 and 11.
                    for (int ty = int(std::floor(y - 1)); ty < y + 1; ++ty)
                        for (int tx = int(std::floor(x - 1)); tx < x + 1; ++tx)
                            if (tx + 1 > x - 1 && ty + 1 > y - 1 && !opaque(tx, ty)) ++bad;
                }
            }
        }
        // Counted over the whole picture, so a bad part gives one failure and not one for each
        // sample.
        EXPECT_EQ(bad, 0);
        // Keeps the division from meeting zero for the picture without an opaque texel.
        if (opaqueTexels > 0) {
            EXPECT_GE(covered / float(opaqueTexels), p.minShare);
        }
        if (p.minShare == 0) {
            EXPECT_EQ(parts.count, 0);
        }
    }
}

}  // namespace
}  // namespace engine::testing
