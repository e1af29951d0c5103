/*
 * Paints into an RGBA byte buffer that starts out transparent, and supplies the colour arithmetic
 * and repeatable random numbers for doing so. Fills, rectangles and borders overwrite pixels
 * through direct writes, while discs and rings go through the coverage blend to get soft edges.
 * Both pixel writers drop coordinates outside the picture, so shapes may hang over its edge.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
std::uint8_t clampByte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

Rgba shade(Rgba c, double factor) {
    // Up to 1 the channel is scaled, above 1 it moves towards 255: 200 at 0.6 gives 120, and 100
    // at 1.15 gives 100 + 155 × 0.15, rounded to 123.
    auto f = [factor](std::uint8_t v) {
        return factor <= 1 ? clampByte(v * factor) : clampByte(v + (255 - v) * (factor - 1));
    };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

Rgba textColorOn(Rgba c) {
    double luma = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    return luma > 140 ? Rgba{20, 20, 20, 255} : Rgba{255, 255, 255, 255};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0) {}

void Canvas::fill(Rgba c) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = c.r;
        pixels_[i + 1] = c.g;
        pixels_[i + 2] = c.b;
        pixels_[i + 3] = c.a;
    }
}

void Canvas::set(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Canvas::blend(int x, int y, Rgba c, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    double srcA = std::min(coverage, 1.0) * c.a / 255.0;
    double dstA = p[3] / 255.0;
    // Source-over with straight alpha; dividing by outA keeps the colour from darkening. Opaque
    // red at coverage 0.5 on an empty pixel stays red 255 with alpha 128.
    double outA = srcA + dstA * (1 - srcA);
    // Avoids dividing by zero when a transparent colour meets a transparent pixel.
    if (outA <= 0) return;
    auto mix = [&](std::uint8_t src, std::uint8_t dst) {
        return clampByte((src * srcA + dst * dstA * (1 - srcA)) / outA);
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = clampByte(outA * 255);
}

void Canvas::border(int thickness, Rgba c) {
    fillRect(0, 0, width_, thickness, c);
    fillRect(0, height_ - thickness, width_, height_, c);
    fillRect(0, 0, thickness, height_, c);
    fillRect(width_ - thickness, 0, width_, height_, c);
}

void Canvas::fillRect(int x0, int y0, int x1, int y1, Rgba c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) set(x, y, c);
}

void Canvas::disc(double cx, double cy, double radius, Rgba c) {
    // A negative inner radius means no hole.
    ring(cx, cy, radius, -1, c);
}

void Canvas::ring(double cx, double cy, double outer, double inner, Rgba c) {
    int x0 = static_cast<int>(std::floor(cx - outer - 1));
    int x1 = static_cast<int>(std::ceil(cx + outer + 1));
    int y0 = static_cast<int>(std::floor(cy - outer - 1));
    int y1 = static_cast<int>(std::ceil(cy + outer + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Distances are taken from pixel centres, so a pixel exactly on the radius gets half
            // coverage.
            double cover = std::clamp(outer - d + 0.5, 0.0, 1.0);
            if (inner >= 0) cover = std::min(cover, std::clamp(d - inner + 0.5, 0.0, 1.0));
            blend(x, y, c, cover);
        }
    }
}

std::uint32_t Rng::next() {
    // A state of 0 would stay 0 for ever, which is why the constructor replaces a zero seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

double Rng::uniform() {
    // Keeps the top 24 bits and divides by 2^24, so the result never reaches 1.
    return (next() >> 8) / 16777216.0;
}

std::uint32_t seedFor(const char* name) {
    std::uint32_t h = 2166136261u;
    for (const char* p = name; *p; ++p) {
        h ^= static_cast<std::uint8_t>(*p);
        h *= 16777619u;
    }
    return h;
}

}  // namespace assetgen
