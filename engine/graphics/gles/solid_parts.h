#pragma once
// Where a picture surely covers what lies under it, found once at upload: a few convex pieces
// inside its fully opaque texels, which the depth pass marks so the pixels they will cover are
// not shaded for anything drawn earlier. Every smooth sample inside a piece reads only opaque
// texels, with half a texel to spare against rounding.

#include <cstdint>

#include "engine/geometry.h"

namespace engine::gles {

// A convex polygon of at most N corners, in order around it, in texture coordinates (u right,
// v down from the picture's top row).
template <int N>
struct Corners {
    static constexpr int kMax = N;
    int count = 0;
    Vec2 points[N];
    void add(Vec2 p) {
        if (count < N) points[count++] = p;
    }
    float area() const {
        float twice = 0;
        for (int i = 0; i < count; ++i) {
            const Vec2 a = points[i], b = points[(i + 1) % count];
            twice += a.x * b.y - b.x * a.y;
        }
        return (twice < 0 ? -twice : twice) / 2;
    }
};
// Room for a quadrilateral clipped by a rectangle.
using Polygon = Corners<8>;

struct SolidParts {
    // The largest solid rectangle, then a cap on each of its sides where one fits.
    static constexpr int kMax = 5;
    int count = 0;
    Corners<4> part[kMax];
};

// From straight or premultiplied RGBA (only alpha is read), top row first.
SolidParts solidParts(const std::uint8_t* rgba, int width, int height);
// A picture whose every texel has full alpha, or an untextured quad: solid all over.
SolidParts wholeQuad();

// The part of a convex polygon inside [u0, u1] x [v0, v1].
Polygon clipToRect(const Corners<4>& polygon, float u0, float v0, float u1, float v1);

}  // namespace engine::gles
