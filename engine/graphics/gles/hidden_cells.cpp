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
            const int from = w == w0 ? c0 % 64 : 0, to = w == w1 ? c1 % 64 : 63;
            const std::uint64_t want = (~std::uint64_t(0) >> (63 - (to - from))) << from;
            if ((row[w] & want) != want) return false;
        }
    }
    return true;
}

void HiddenCells::cover(const Vec2* designCorners, int count) {
    if (columns_ == 0 || count < 3 || count > kMaxCorners) return;
    // Each edge once, top end first: its rows, and how far it moves across per pixel down.
    struct Edge {
        float top, bottom, x, across;
    } edges[kMaxCorners];
    float top = designCorners[0].y * scaleY_, bottom = top;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(designCorners[i].x) || !std::isfinite(designCorners[i].y)) return;
    for (int i = 0; i < count; ++i) {
        const Vec2 d0 = designCorners[i], d1 = designCorners[(i + 1) % count];
        Vec2 a{d0.x * scaleX_, d0.y * scaleY_}, b{d1.x * scaleX_, d1.y * scaleY_};
        if (b.y < a.y) std::swap(a, b);
        edges[i] = {a.y, b.y, a.x, b.y > a.y ? (b.x - a.x) / (b.y - a.y) : 0.f};
        top = std::min(top, a.y);
        bottom = std::max(bottom, b.y);
    }
    if (!(top <= bottom)) return;
    const int r0 = std::max(0, below(top, height_) / kCellPixels);
    const int r1 = std::min(rows_ - 1, below(bottom, height_) / kCellPixels);
    // Most solid parts are upright rectangles: the same cells in every row they wholly span.
    if (count == 4 && isUpright(designCorners)) {
        float left = designCorners[0].x * scaleX_, right = left;
        for (int i = 1; i < 4; ++i) {
            left = std::min(left, designCorners[i].x * scaleX_);
            right = std::max(right, designCorners[i].x * scaleX_);
        }
        const int c0 = firstCellFrom(left), c1 = lastCellTo(right);
        const int rows0 = std::max(0, above((top - 0.5f + kSpare) / kCellPixels, rows_));
        int rows1 = std::min(rows_ - 1,
                             below((bottom - (kCellPixels - 0.5f) - kSpare) / kCellPixels, rows_));
        if (rows1 == rows_ - 2 && float(height_) - 0.5f + kSpare <= bottom) rows1 = rows_ - 1;
        if (c0 <= c1)
            for (int r = rows0; r <= rows1; ++r) setRun(r, c0, c1);
        return;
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
    for (int r = r0; r <= r1; ++r) {
        // The band of the row's pixel centres, with the spare. A convex polygon's left edge is
        // furthest right, and its right edge furthest left, at one end of a band: what lies
        // between those is inside for the whole band.
        const int lastRow = std::min(height_ - 1, r * kCellPixels + kCellPixels - 1);
        const float y0 = float(r * kCellPixels) + 0.5f - kSpare;
        const float y1 = float(lastRow) + 0.5f + kSpare;
        float left0, right0, left1, right1;
        if (!span(y0, &left0, &right0) || !span(y1, &left1, &right1)) continue;
        const int c0 = firstCellFrom(std::max(left0, left1));
        const int c1 = lastCellTo(std::min(right0, right1));
        if (c0 <= c1) setRun(r, c0, c1);
    }
}

bool HiddenCells::isUpright(const Vec2* c) {
    return (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y) ||
           (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x);
}

// The first and last cells of a row whose pixel centres, with the spare, all lie within
// [from, to] (pixels); the last cell of a row may be narrower.
int HiddenCells::firstCellFrom(float from) const {
    return std::max(0, above((from - 0.5f + kSpare) / kCellPixels, columns_));
}
int HiddenCells::lastCellTo(float to) const {
    const int last =
        std::min(columns_ - 1, below((to - (kCellPixels - 0.5f) - kSpare) / kCellPixels, columns_));
    return last == columns_ - 2 && float(width_) - 0.5f + kSpare <= to ? columns_ - 1 : last;
}

void HiddenCells::setRun(int row, int first, int last) {
    std::uint64_t* bits = &bits_[std::size_t(row) * std::size_t(words_)];
    for (int w = first / 64; w <= last / 64; ++w) {
        const int from = w == first / 64 ? first % 64 : 0, to = w == last / 64 ? last % 64 : 63;
        bits[w] |= (~std::uint64_t(0) >> (63 - (to - from))) << from;
    }
}

}  // namespace engine::gles
