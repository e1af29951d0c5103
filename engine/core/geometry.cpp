/*
 * Does the plane geometry for nodes: overlap tests on rectangles, and affine maps that can be
 * chained, inverted and applied. A map sends x to a*x + c*y + tx and y to b*x + d*y + ty, which is
 * the layout each formula here relies on.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

bool Rect::contains(Vec2 p) const {
    if (empty()) return false;
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

// Edges count, so boxes that merely share the line x = 10 intersect, yet intersection() returns an
// empty Rect for them.
bool Rect::intersects(const Rect& o) const {
    if (empty() || o.empty()) return false;
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}

Rect Rect::intersection(const Rect& o) const {
    const float x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    const float x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    return x1 > x0 && y1 > y0 ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

Affine Affine::rotation(float degrees) {
    // Clockwise on screen: y is up, so a positive angle turns x towards -y.
    const double r = -static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(r));
    const float s = static_cast<float>(std::sin(r));
    // For 90 degrees c is about 0 and s is -1, so (1, 0) lands on (0, -1).
    return {c, s, -s, c, 0, 0};
}

// The right-hand map is applied first, then this one.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    // A map with a zero scale can't be undone; the all-zero result sends every point to the origin
    // instead of dividing by zero.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// All four corners are mapped because rotation can make any of them the extreme. The result is the
// upright box around them: a 10 x 10 square turned 45 degrees gives sides of about 14.1.
Rect Affine::apply(const Rect& r) const {
    const Vec2 p[4] = {apply(Vec2{r.minX(), r.minY()}), apply(Vec2{r.maxX(), r.minY()}),
                       apply(Vec2{r.minX(), r.maxY()}), apply(Vec2{r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // A degenerate source stays degenerate, even when rotated.
    if (r.empty()) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace engine
