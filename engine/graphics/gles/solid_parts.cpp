#include "gles/solid_parts.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::gles {
namespace {

// Caps on the solid rectangle smaller than this share of it are not worth their vertices.
constexpr float kMinCapShare = 0.02f;
// Cap depths tried per side at most, so the search stays cheap on big pictures.
constexpr int kCapDepthsTried = 48;

// Keeps the part of a convex polygon where n.x * x + n.y * y <= c.
Polygon clipHalfPlane(const Polygon& in, Vec2 n, float c) {
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const Vec2 a = in.points[i], b = in.points[(i + 1) % in.count];
        const float da = n.x * a.x + n.y * a.y - c, db = n.x * b.x + n.y * b.y - c;
        if (da <= 0) out.add(a);
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.add(a + (b - a) * (da / (da - db)));
    }
    return out;
}

Corners<4> rectangle(float x0, float y0, float x1, float y1) {
    Corners<4> p;
    p.add({x0, y0});
    p.add({x1, y0});
    p.add({x1, y1});
    p.add({x0, y1});
    return p;
}

// Texel (i, j) covers [i, i + 1] x [j, j + 1]. A smooth sample at x weighs the two texels
// nearest it, both within (x - 0.5, x + 0.5); half a texel is kept to spare on each side, so
// it may read any texel within (x - 1, x + 1). Cell (i, j), the same square, is therefore solid
// when the 3 x 3 texels around it are opaque (past the edges sampling repeats the edge texels);
// points on its edges need fewer.
std::vector<std::uint8_t> solidCells(const std::uint8_t* rgba, int width, int height) {
    const auto w = std::size_t(width), h = std::size_t(height);
    // Texels whose row neighbours are opaque too, for the rows above, at and below a cell's.
    std::vector<std::uint8_t> rows(3 * w);
    std::uint8_t *above = &rows[0], *at = &rows[w], *below = &rows[2 * w];
    auto across = [&](std::size_t y, std::uint8_t* out) {
        const std::uint8_t* alpha = rgba + y * w * 4 + 3;
        std::uint8_t left = alpha[0] == 255, here = left;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t right = alpha[std::min(x + 1, w - 1) * 4] == 255;
            out[x] = left & here & right;
            left = here;
            here = right;
        }
    };
    across(0, at);
    std::copy(at, at + w, above);
    std::vector<std::uint8_t> cells(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        if (y + 1 < h)
            across(y + 1, below);
        else
            std::copy(at, at + w, below);
        std::uint8_t* cell = &cells[y * w];
        for (std::size_t x = 0; x < w; ++x) cell[x] = above[x] & at[x] & below[x];
        std::swap(above, at);
        std::swap(at, below);
    }
    return cells;
}

struct CellRect {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
    bool empty() const { return x1 < x0 || y1 < y0; }
};

// The largest rectangle of solid cells.
CellRect largestRect(const std::vector<std::uint8_t>& cells, int width, int height) {
    std::vector<int> run(std::size_t(width), 0);  // solid cells up to this row, per column
    std::vector<int> stack;
    long best = 0;
    CellRect r;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = &cells[std::size_t(y) * std::size_t(width)];
        for (std::size_t x = 0; x < std::size_t(width); ++x) run[x] = (run[x] + 1) * row[x];
        stack.clear();
        for (int x = 0; x <= width; ++x) {
            const int h = x < width ? run[std::size_t(x)] : 0;
            while (!stack.empty() && run[std::size_t(stack.back())] >= h) {
                const int top = run[std::size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long a = long(top) * (x - left);
                if (a > best) {
                    best = a;
                    r = {left, y - top + 1, x - 1, y};
                }
            }
            stack.push_back(x);
        }
    }
    return r;
}

// A run of solid cells [first, last] along one line, or none (first > last).
struct Run {
    int first = 1, last = 0;
    bool empty() const { return first > last; }
};

// The run through cell `at` of each line leaving a side of the rectangle, nearest first.
// `solid(line, along)` says whether a cell is solid.
template <typename Solid>
std::vector<Run> runsThrough(int lines, int length, int at, Solid solid) {
    std::vector<Run> runs(std::size_t(lines), Run{});
    for (int d = 0; d < lines; ++d) {
        if (!solid(d, at)) continue;
        Run& r = runs[std::size_t(d)];
        r.first = r.last = at;
        while (r.first > 0 && solid(d, r.first - 1)) --r.first;
        while (r.last < length - 1 && solid(d, r.last + 1)) ++r.last;
    }
    return runs;
}

// A trapezoid against one side of the rectangle: its base lies on the side, at distance 0,
// its top at distance `depth`; both spans run along the side, the top within the base.
struct Cap {
    int depth = 0;
    float base0 = 0, base1 = 0, top0 = 0, top1 = 0;
    float area() const { return float(depth) * ((base1 - base0) + (top1 - top0)) / 2; }
};

// The largest cap whose every cell is solid; the side spans [lo, hi].
Cap bestCap(const std::vector<Run>& runs, float lo, float hi) {
    Cap best;
    if (runs.empty() || runs[0].empty()) return best;
    const float b0 = std::max(float(runs[0].first), lo);
    const float b1 = std::min(float(runs[0].last + 1), hi);
    if (b1 <= b0) return best;
    const int lines = int(runs.size());
    const int step = std::max(1, lines / kCapDepthsTried);
    for (int depth = 1; depth <= lines; depth += step) {
        // The cap narrows away from the side, so within each line it is widest nearest the
        // side; its top is as wide as every line lets it be there.
        Cap c{depth, b0, b1, b0, b1};
        bool open = true;
        for (int d = 1; d < depth && open; ++d) {
            const Run& r = runs[std::size_t(d)];
            open = !r.empty();
            const float k = float(depth) / float(d);
            c.top0 = std::max(c.top0, b0 + (float(r.first) - b0) * k);
            c.top1 = std::min(c.top1, b1 - (b1 - float(r.last + 1)) * k);
        }
        if (!open) break;
        if (c.top1 > c.top0 && c.area() > best.area()) best = c;
    }
    return best;
}

// Texel units, then texture coordinates.
void addParts(const std::uint8_t* rgba, int width, int height, SolidParts* parts) {
    const std::vector<std::uint8_t> cells = solidCells(rgba, width, height);
    const CellRect r = largestRect(cells, width, height);
    if (r.empty()) return;
    const auto x0 = float(r.x0), y0 = float(r.y0), x1 = float(r.x1 + 1), y1 = float(r.y1 + 1);
    parts->part[parts->count++] = rectangle(x0, y0, x1, y1);
    auto solid = [&](int x, int y) {
        return cells[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0;
    };
    const int midX = (r.x0 + r.x1) / 2, midY = (r.y0 + r.y1) / 2;
    const float minCap = kMinCapShare * (x1 - x0) * (y1 - y0);
    // `at(distance, along)` places a point of the cap.
    auto addCap = [&](const Cap& c, auto at) {
        if (c.depth == 0 || c.area() < minCap) return;
        Corners<4> p;
        p.add(at(0.f, c.base0));
        p.add(at(0.f, c.base1));
        p.add(at(float(c.depth), c.top1));
        p.add(at(float(c.depth), c.top0));
        parts->part[parts->count++] = p;
    };
    // Above (towards the top row), below, left and right of the rectangle.
    addCap(bestCap(
               runsThrough(r.y0, width, midX, [&](int d, int x) { return solid(x, r.y0 - 1 - d); }),
               x0, x1),
           [&](float d, float x) {
               return Vec2{x, y0 - d};
           });
    addCap(bestCap(runsThrough(height - 1 - r.y1, width, midX,
                               [&](int d, int x) { return solid(x, r.y1 + 1 + d); }),
                   x0, x1),
           [&](float d, float x) {
               return Vec2{x, y1 + d};
           });
    addCap(bestCap(runsThrough(r.x0, height, midY,
                               [&](int d, int y) { return solid(r.x0 - 1 - d, y); }),
                   y0, y1),
           [&](float d, float y) {
               return Vec2{x0 - d, y};
           });
    addCap(bestCap(runsThrough(width - 1 - r.x1, height, midY,
                               [&](int d, int y) { return solid(r.x1 + 1 + d, y); }),
                   y0, y1),
           [&](float d, float y) {
               return Vec2{x1 + d, y};
           });
    for (int i = 0; i < parts->count; ++i) {
        for (Vec2& p : parts->part[i].points) p = {p.x / float(width), p.y / float(height)};
    }
}

}  // namespace

SolidParts solidParts(const std::uint8_t* rgba, int width, int height) {
    SolidParts parts;
    if (width > 0 && height > 0) addParts(rgba, width, height, &parts);
    return parts;
}

SolidParts wholeQuad() {
    SolidParts parts;
    parts.part[parts.count++] = rectangle(0, 0, 1, 1);
    return parts;
}

Polygon clipToRect(const Corners<4>& polygon, float u0, float v0, float u1, float v1) {
    Polygon p;
    bool inside = true;
    for (int i = 0; i < polygon.count; ++i) {
        const Vec2 q = polygon.points[i];
        p.add(q);
        inside = inside && q.x >= u0 && q.x <= u1 && q.y >= v0 && q.y <= v1;
    }
    if (inside) return p;  // most quads show their whole picture
    p = clipHalfPlane(p, {-1, 0}, -u0);
    p = clipHalfPlane(p, {1, 0}, u1);
    p = clipHalfPlane(p, {0, -1}, -v0);
    return clipHalfPlane(p, {0, 1}, v1);
}

}  // namespace engine::gles
