#include "gles/hidden_cells.h"

#include <algorithm>
#include <cmath>

namespace engine::gles {
namespace {

constexpr int kCellPixels = 4;
// Pixels are judged by their centres. Vertices reach the rasteriser a few thousandths of a
// pixel from where they are reckoned here, so a quarter of a pixel is ample to spare.
constexpr float kSpare = 0.25f;

// floor and ceil, kept inside [-1, limit + 1] before they are made ints.
int below(float at, int limit) {
    return int(std::floor(std::clamp(at, -1.f, float(limit + 1))));
}
int above(float at, int limit) {
    return int(std::ceil(std::clamp(at, -1.f, float(limit + 1))));
}

// The first and last of `cells` cells along a line of `pixels` pixels whose pixel centres, with
// the spare, all lie within [from, to] (pixels); the last cell may be narrower than the rest.
int firstCellFrom(float from, int cells) {
    return std::max(0, above((from - 0.5f + kSpare) / kCellPixels, cells));
}
int lastCellTo(float to, int cells, int pixels) {
    const int last =
        std::min(cells - 1, below((to - (kCellPixels - 0.5f) - kSpare) / kCellPixels, cells));
    return last == cells - 2 && float(pixels) - 0.5f + kSpare <= to ? cells - 1 : last;
}

// The bits of one word from bit `from` to bit `to`, both included.
std::uint64_t bitsFromTo(int from, int to) {
    return (~std::uint64_t(0) >> (63 - (to - from))) << from;
}

}  // namespace

void HiddenCells::reset(Size design, int width, int height) {
    width_ = height_ = columns_ = rows_ = words_ = 0;
    bits_.clear();
    if (width <= 0 || height <= 0 || !(design.width > 0) || !(design.height > 0)) return;
    scaleX_ = float(width) / design.width;
    scaleY_ = float(height) / design.height;
    width_ = width;
    height_ = height;
    columns_ = (width + kCellPixels - 1) / kCellPixels;
    rows_ = (height + kCellPixels - 1) / kCellPixels;
    words_ = (columns_ + 63) / 64;
    bits_.assign(std::size_t(words_) * std::size_t(rows_), 0);
}

bool HiddenCells::hides(Vec2 least, Vec2 most) const {
    // Written so that a NaN anywhere answers no.
    if (columns_ == 0 || !(least.x <= most.x) || !(least.y <= most.y)) return false;
    // The pixels whose centres the bounds reach, with the spare.
    const int x0 = std::max(0, above(least.x * scaleX_ - kSpare - 0.5f, width_));
    const int x1 = std::min(width_ - 1, below(most.x * scaleX_ + kSpare - 0.5f, width_));
    const int y0 = std::max(0, above(least.y * scaleY_ - kSpare - 0.5f, height_));
    const int y1 = std::min(height_ - 1, below(most.y * scaleY_ + kSpare - 0.5f, height_));
    if (x0 > x1 || y0 > y1) return false;
    const int c0 = x0 / kCellPixels, c1 = x1 / kCellPixels;
    const int w0 = c0 / 64, w1 = c1 / 64;
    for (int r = y0 / kCellPixels; r <= y1 / kCellPixels; ++r) {
        const std::uint64_t* row = &bits_[std::size_t(r) * std::size_t(words_)];
        for (int w = w0; w <= w1; ++w) {
            const std::uint64_t want = bitsFromTo(w == w0 ? c0 % 64 : 0, w == w1 ? c1 % 64 : 63);
            if ((row[w] & want) != want) return false;
        }
    }
    return true;
}

void HiddenCells::cover(const Vec2* designCorners, int count) {
    if (columns_ == 0 || count < 3 || count > kMaxCorners) return;
    Vec2 corners[kMaxCorners];
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(designCorners[i].x) || !std::isfinite(designCorners[i].y)) return;
        corners[i] = {designCorners[i].x * scaleX_, designCorners[i].y * scaleY_};
    }
    Vec2 least = corners[0], most = least;
    for (int i = 1; i < count; ++i) {
        least = {std::min(least.x, corners[i].x), std::min(least.y, corners[i].y)};
        most = {std::max(most.x, corners[i].x), std::max(most.y, corners[i].y)};
    }
    // Most solid parts are upright rectangles: the same cells in every row they wholly span.
    if (count == 4 && isUpright(designCorners)) {
        const int c0 = firstCellFrom(least.x, columns_), c1 = lastCellTo(most.x, columns_, width_);
        const int r1 = lastCellTo(most.y, rows_, height_);
        if (c0 <= c1)
            for (int r = firstCellFrom(least.y, rows_); r <= r1; ++r) setRun(r, c0, c1);
        return;
    }
    // Each edge once, top end first: its rows, and how far it moves across per pixel down.
    struct Edge {
        float top, bottom, x, across;
    } edges[kMaxCorners];
    for (int i = 0; i < count; ++i) {
        Vec2 a = corners[i], b = corners[(i + 1) % count];
        if (b.y < a.y) std::swap(a, b);
        edges[i] = {a.y, b.y, a.x, b.y > a.y ? (b.x - a.x) / (b.y - a.y) : 0.f};
    }
    // Where a horizontal line crosses the polygon's edges; false if it misses them all. An
    // edge along the line adds nothing its neighbours do not.
    const auto span = [&edges, count](float y, float* left, float* right) {
        bool met = false;
        for (int i = 0; i < count; ++i) {
            const Edge& e = edges[i];
            if (!(e.top <= y && y <= e.bottom) || e.top == e.bottom) continue;
            const float x = e.x + (y - e.top) * e.across;
            *left = met ? std::min(*left, x) : x;
            *right = met ? std::max(*right, x) : x;
            met = true;
        }
        return met;
    };
    const int r0 = std::max(0, below(least.y, height_) / kCellPixels);
    const int r1 = std::min(rows_ - 1, below(most.y, height_) / kCellPixels);
    for (int r = r0; r <= r1; ++r) {
        // The band of the row's pixel centres, with the spare. A convex polygon's left edge is
        // furthest right, and its right edge furthest left, at one end of a band: what lies
        // between those is inside for the whole band.
        const int lastRow = std::min(height_ - 1, r * kCellPixels + kCellPixels - 1);
        const float y0 = float(r * kCellPixels) + 0.5f - kSpare;
        const float y1 = float(lastRow) + 0.5f + kSpare;
        float left0, right0, left1, right1;
        if (!span(y0, &left0, &right0) || !span(y1, &left1, &right1)) continue;
        const int c0 = firstCellFrom(std::max(left0, left1), columns_);
        const int c1 = lastCellTo(std::min(right0, right1), columns_, width_);
        if (c0 <= c1) setRun(r, c0, c1);
    }
}

bool HiddenCells::isUpright(const Vec2* c) {
    return (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y) ||
           (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x);
}

void HiddenCells::setRun(int row, int first, int last) {
    std::uint64_t* bits = &bits_[std::size_t(row) * std::size_t(words_)];
    for (int w = first / 64; w <= last / 64; ++w) {
        bits[w] |= bitsFromTo(w == first / 64 ? first % 64 : 0, w == last / 64 ? last % 64 : 63);
    }
}

}  // namespace engine::gles
