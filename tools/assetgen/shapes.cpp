/*
 * Turns each part of a figure into a signed distance and colours the pixels where it is negative.
 * drawShape picks a figure by name; the figure places its parts mostly as fractions of the canvas
 * size and passes them to the ellipse, stroke, polygon and rounded-rectangle helpers, which all
 * end in fillDistance, where the pixels are written. Nothing is kept between calls but the canvas
 * itself. Parts are blended in call order, so a later one covers an earlier one, and y grows
 * downwards.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace assetgen {

namespace {

struct P {
    double x, y;
};

// Fills where the signed distance (pixels, negative inside) is below zero, anti-aliased, over
// the pixels of [x0, x1) × [y0, y1).
void fillDistance(Canvas& c, double x0, double y0, double x1, double y1,
                  const std::function<double(P)>& distance, Rgba colour) {
    // The box is widened by a pixel because the soft rim reaches past the exact edge, then cut to
    // the canvas, so callers may pass shapes that hang over its sides. With x0 = 10.3 the scan
    // starts at column 9.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(c.width(), static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(c.height(), static_cast<int>(std::ceil(y1)) + 1);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            // Sampled at the pixel's centre: a distance of -0.5 or less covers it fully, 0 covers
            // half, and 0.5 or more leaves it untouched.
            const double cover = std::clamp(0.5 - distance({x + 0.5, y + 0.5}), 0.0, 1.0);
            if (cover > 0) c.blend(x, y, colour, cover);
        }
}

// An ellipse's distance, close enough near its rim for anti-aliasing.
double ellipseDistance(P p, P centre, double rx, double ry) {
    // Scaling by the radii makes k exactly 1 on the rim; both radii must be above zero.
    // Multiplying by the shorter one turns k back into pixels, exact along that axis but too small
    // along the other: with radii 20 and 10, a point 10 px beyond the long end gives 5.
    const double dx = (p.x - centre.x) / rx, dy = (p.y - centre.y) / ry;
    const double k = std::hypot(dx, dy);
    return (k - 1) * std::min(rx, ry);
}

void ellipse(Canvas& c, P centre, double rx, double ry, Rgba colour) {
    fillDistance(
        c, centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry,
        [=](P p) { return ellipseDistance(p, centre, rx, ry); }, colour);
}

// The band lies wholly inside the ellipse, so rx and ry stay its outer size. For width 4,
// distances 0 and -4 both map to 0 and -2 maps to -2, the middle of the band. The width is true
// along the shorter radius and grows along the longer one.
void ellipseRing(Canvas& c, P centre, double rx, double ry, double width, Rgba colour) {
    fillDistance(
        c, centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry,
        [=](P p) { return std::abs(ellipseDistance(p, centre, rx, ry) + width / 2) - width / 2; },
        colour);
}

double segmentDistance(P p, P a, P b) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    // t is the nearest point's place along the segment; clamping it to the ends is what rounds
    // them. From (0,0) to (10,0), the point (13,4) gives 1.3, clamped to 1, and a distance of 5.
    // When both ends coincide, t stays 0 and the distance is to that one point.
    const double t =
        len2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy);
}

// A stroke of round ends through the points.
void stroke(Canvas& c, std::initializer_list<P> points, double radius, Rgba colour) {
    const std::vector<P> pts(points);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (P q : pts) {
        x0 = std::min(x0, q.x - radius), y0 = std::min(y0, q.y - radius);
        x1 = std::max(x1, q.x + radius), y1 = std::max(y1, q.y + radius);
    }
    fillDistance(
        c, x0, y0, x1, y1,
        [&](P p) {
            // Taking the nearest segment makes the whole line one shape, so a joint is blended
            // once rather than once per segment. A single point has no segment and becomes a disc;
            // an empty list leaves the bounds inverted and draws nothing.
            double d = 1e9;
            for (size_t i = 0; i + 1 < pts.size(); ++i)
                d = std::min(d, segmentDistance(p, pts[i], pts[i + 1]));
            if (pts.size() == 1) d = std::hypot(p.x - pts[0].x, p.y - pts[0].y);
            return d - radius;
        },
        colour);
}

// Measures from an inner core shrunk by r on each side, then takes r off again, which rounds the
// corners. For a 20 by 10 box with r = 3 the core's half-sizes are 7 and 2; the middle of the
// right side gives 3 - 3 = 0 and the centre gives -2 - 3 = -5. Keep r within half the shorter
// side, or the core turns negative and the shape stops reaching all sides of its box.
double roundRectDistance(P p, double x0, double y0, double x1, double y1, double r) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const double qx = std::abs(p.x - cx) - hx, qy = std::abs(p.y - cy) - hy;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

// As in ellipseRing, the band grows inwards from the edge, so the outer size does not depend on
// width.
void roundRectRing(Canvas& c, double x0, double y0, double x1, double y1, double r, double width,
                   Rgba colour) {
    fillDistance(
        c, x0, y0, x1, y1,
        [=](P p) {
            return std::abs(roundRectDistance(p, x0, y0, x1, y1, r) + width / 2) - width / 2;
        },
        colour);
}

// A convex polygon, corners in order.
void polygon(Canvas& c, std::initializer_list<P> corners, Rgba colour) {
    const std::vector<P> pts(corners);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (P q : pts) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // The sign of the shoelace sum tells which way round the corners run, so callers may list them
    // in either direction.
    double area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const P a = pts[i], b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    const double side = area > 0 ? 1 : -1;
    fillDistance(
        c, x0, y0, x1, y1,
        [&](P p) {
            // Each edge gives a distance that is negative on its inner side, and the largest
            // decides, so a point is inside only when it is inside every edge. This is why the
            // corners must form a convex outline; a notch would not be drawn as listed.
            double d = -1e9;
            for (size_t i = 0; i < pts.size(); ++i) {
                const P a = pts[i], b = pts[(i + 1) % pts.size()];
                const double len = std::hypot(b.x - a.x, b.y - a.y);
                d = std::max(d,
                             side * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / -len);
            }
            return d;
        },
        colour);
}

constexpr Rgba kInk{40, 30, 36, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// Eyes, brows, nose and mouth on a face whose oval is centred at `at`, rx by ry.
void features(Canvas& c, P at, double rx, double ry, double eyeY, double mouthY, Rgba skin) {
    // The minimum sizes keep eyes and lines visible on small faces: rx = 30 would give a line of
    // 1.05, raised to 1.5. That value is a stroke radius, so the drawn line is twice as thick.
    const double eyeDx = rx * 0.42, eyeR = std::max(2.0, rx * 0.14);
    const double line = std::max(1.5, rx * 0.035);
    for (double side : {-1.0, 1.0}) {
        const P eye{at.x + side * eyeDx, eyeY};
        ellipse(c, eye, eyeR * 1.5, eyeR, kWhite);
        ellipse(c, eye, eyeR * 0.7, eyeR * 0.7, kInk);
        // `side` mirrors the brow, so its inner end is the lower one on both eyes.
        stroke(c,
               {{eye.x - side * eyeR * 1.4, eyeY - eyeR * 2.0},
                {eye.x + side * eyeR * 1.3, eyeY - eyeR * 2.4}},
               line, shade(skin, 0.45));
    }
    const double noseY = (eyeY + mouthY) / 2;
    stroke(c,
           {{at.x, eyeY + eyeR}, {at.x - rx * 0.08, noseY}, {at.x + rx * 0.04, noseY + ry * 0.03}},
           line, shade(skin, 0.7));
    const double mw = rx * 0.38;
    // The mouth's ends sit higher than its middle, which makes a smile.
    stroke(c,
           {{at.x - mw, mouthY - ry * 0.03},
            {at.x - mw / 2, mouthY + ry * 0.03},
            {at.x + mw / 2, mouthY + ry * 0.03},
            {at.x + mw, mouthY - ry * 0.03}},
           line * 1.6, Rgba{196, 60, 80, 255});
}

void face(Canvas& c, Rgba base) {
    const double w = c.width(), h = c.height();
    const Rgba skin = shade(base, 1.35);
    if (w >= 600) {
        // The spa and make-up face: where the game puts the eyes (y 217), lips (354) and packs.
        const double sx = w / 740, sy = h / 780;
        const P at{372 * sx, 271 * sy};
        const double rx = 150 * sx, ry = 178 * sy;
        ellipse(c, {at.x, at.y - ry * 0.25}, rx * 1.12, ry * 0.95, shade(base, 0.55));  // hair
        ellipse(c, at, rx, ry, skin);
        ellipseRing(c, at, rx, ry, std::max(2.0, rx * 0.02), shade(base, 0.5));
        features(c, at, rx, ry, 217 * sy, 354 * sy, skin);
        return;
    }
    // A whole figure: the face high up, where the haldi paste goes, and the body below.
    const P at{w / 2, h * 0.2};
    // The second limit keeps the head from growing long on a tall, narrow picture. At 200 by 600,
    // rx is 60 and ry is min(90, 78) = 78, so the head spans y 42 to 198 and the body starts just
    // below, near 202.
    const double rx = w * 0.3, ry = std::min(h * 0.15, rx * 1.3);
    roundRect(c, w * 0.12, at.y + ry * 1.05, w * 0.88, h * 0.97, w * 0.2, shade(base, 0.8));
    ellipse(c, at, rx, ry, skin);
    ellipseRing(c, at, rx, ry, std::max(2.0, rx * 0.04), shade(base, 0.5));
    features(c, at, rx, ry, at.y - ry * 0.12, at.y + ry * 0.5, skin);
}

// Head and shoulders centred on x, standing on the bottom edge.
void person(Canvas& c, double x, double width, Rgba base) {
    const double h = c.height();
    const Rgba skin = shade(base, 1.4);
    const double headR = std::min(width * 0.22, h * 0.17);
    const P head{x, h * 0.08 + headR * 1.1};
    // The body starts a little above the chin, and the head drawn afterwards hides the overlap. It
    // runs to 1.2 h so that its lower rounding falls below the picture, which holds while a
    // quarter of `width` is at most a fifth of h.
    roundRect(c, x - width * 0.42, head.y + headR * 1.05, x + width * 0.42, h * 1.2, width * 0.25,
              shade(base, 0.75));
    ellipse(c, head, headR, headR * 1.12, skin);
    ellipseRing(c, head, headR, headR * 1.12, std::max(2.0, headR * 0.06), shade(base, 0.5));
    features(c, head, headR, headR * 1.12, head.y - headR * 0.1, head.y + headR * 0.5, skin);
}

void hand(Canvas& c, Rgba base, bool arm) {
    const double w = c.width(), h = c.height();
    const double line = std::max(2.0, std::min(w, h) * 0.012);
    // Every part grown by `g`: drawn once grown in the dark and once in the skin, the hand
    // gets its outline.
    auto paint = [&](Rgba fill, double g) {
        // The forearm starts left of the picture so that its round end is not seen.
        if (arm) {
            // Lying across: the forearm from the left, the hand on the right.
            stroke(c, {{-w * 0.1, h * 0.55}, {w * 0.6, h * 0.5}}, h * 0.17 + g, fill);
            ellipse(c, {w * 0.7, h * 0.48}, w * 0.11 + g, h * 0.2 + g, fill);
            for (int f = 0; f < 4; ++f) {
                const double y = h * (0.36 + 0.08 * f);
                stroke(c, {{w * 0.74, y}, {w * 0.92, y - h * 0.02}}, h * 0.035 + g, fill);
            }
            stroke(c, {{w * 0.66, h * 0.34}, {w * 0.76, h * 0.22}}, h * 0.04 + g, fill);
            return;
        }
        const P palm{w * 0.5, h * 0.6};
        const double prx = w * 0.24, pry = h * 0.2;
        stroke(c, {{palm.x, palm.y}, {palm.x, h * 1.1}}, prx * 0.7 + g, fill);  // wrist
        ellipse(c, palm, prx + g, pry + g, fill);
        // Each pair is a sideways offset in palm half-widths and a length as a share of h. Fingers
        // start inside the palm, leaving no gap, and the factor 1.1 fans them out. The second
        // one's tip is centred at y = 0.6 h - 0.2 h - 0.38 h = 0.02 h.
        const double fingers[4][2] = {{-0.75, 0.3}, {-0.25, 0.38}, {0.25, 0.36}, {0.72, 0.28}};
        for (const auto& f : fingers)
            stroke(c,
                   {{palm.x + f[0] * prx, palm.y - pry * 0.5},
                    {palm.x + f[0] * prx * 1.1, palm.y - pry - f[1] * h}},
                   prx * 0.19 + g, fill);
        stroke(
            c,
            {{palm.x + prx * 0.8, palm.y + pry * 0.2}, {palm.x + prx * 1.55, palm.y - pry * 0.6}},
            prx * 0.2 + g, fill);  // thumb
    };
    // The whole dark pass must come first: the skin pass then covers the dark where parts join,
    // leaving it only around the hand and in narrow gaps. Outlining part by part would draw lines
    // across the joins.
    paint(shade(base, 0.55), line);
    paint(shade(base, 1.3), 0);
}

// Only the frame, speaker and button are drawn, so the picture's own style shows through as the
// screen. The speaker lies within the frame's top band and has to follow it.
void phone(Canvas& c, Rgba base) {
    const double w = c.width(), h = c.height();
    const Rgba body = shade(base, 0.35);
    const double t = w * 0.035;
    roundRectRing(c, t * 0.5, t * 0.5, w - t * 0.5, h - t * 0.5, w * 0.08, t, body);
    roundRect(c, w * 0.4, t * 0.9, w * 0.6, t * 1.5, t * 0.3, shade(base, 0.6));  // speaker
    ellipseRing(c, {w / 2, h - t * 2.2}, t * 0.9, t * 0.9, t * 0.25, shade(base, 0.6));
}

void bubble(Canvas& c, Rgba base) {
    const double w = c.width(), h = c.height();
    const Rgba edge = shade(base, 0.55);
    const double line = std::max(2.0, h * 0.02);
    // The tail's top, at 0.75 h, reaches above the lower band of the outline, whose bottom is at
    // 0.8 h, so the two join without a gap.
    polygon(c, {{w * 0.2, h * 0.75}, {w * 0.35, h * 0.75}, {w * 0.12, h * 0.97}}, edge);
    roundRectRing(c, line, line, w - line, h * 0.8, h * 0.15, line * 1.5, edge);
}

void message(Canvas& c, Rgba base) {
    const double w = c.width(), h = c.height();
    const Rgba ink = shade(base, 0.55);
    const double lineH = std::max(2.0, h * 0.07);
    const double widths[] = {0.8, 0.65, 0.72};
    for (int i = 0; i < 3; ++i) {
        const double y = h * (0.22 + 0.17 * i);
        // A bar of width 1 would end at 0.88 w, mirroring the left margin; the first ends at 0.12
        // + 0.8 * 0.76 = 0.728 w. The round ends add half of lineH on either side.
        stroke(c, {{w * 0.12, y}, {w * (0.12 + widths[i] * 0.76), y}}, lineH / 2, ink);
    }
}

void arrow(Canvas& c, Rgba base) {
    const double w = c.width(), h = c.height();
    const Rgba ink = textColorOn(base);
    // The shaft runs past the head's base at 0.5 w, so no seam shows between them.
    stroke(c, {{w * 0.2, h * 0.5}, {w * 0.55, h * 0.5}}, h * 0.1, ink);
    polygon(c, {{w * 0.5, h * 0.22}, {w * 0.82, h * 0.5}, {w * 0.5, h * 0.78}}, ink);
}

void ring(Canvas& c, Rgba base) {
    const double w = c.width(), h = c.height();
    const double r = std::min(w, h) * 0.26;
    const P at{w / 2, h * 0.52};
    ellipseRing(c, at, r, r, r * 0.22, Rgba{250, 210, 80, 255});
    // The stone's lowest corner, at 0.78 r, meets the inner edge of the band, which is 0.22 r
    // thick. It is drawn second so that it sits over the band. Both colours are fixed, whatever
    // `base` is.
    polygon(c,
            {{at.x - r * 0.3, at.y - r * 1.05},
             {at.x, at.y - r * 1.4},
             {at.x + r * 0.3, at.y - r * 1.05},
             {at.x, at.y - r * 0.78}},
            Rgba{180, 230, 255, 255});
    (void)base;
}

}  // namespace

void roundRect(Canvas& c, double x0, double y0, double x1, double y1, double r, Rgba colour) {
    fillDistance(
        c, x0, y0, x1, y1, [=](P p) { return roundRectDistance(p, x0, y0, x1, y1, r); }, colour);
}

// A name without a branch here draws nothing; that covers the empty shape and "worn", which the
// labels accept. A new label shape therefore needs its own branch to be seen. For "couple", each
// body is 0.84 * 0.46 = 0.386 w wide, so the two end near 0.473 w and start near 0.527 w without
// touching.
void drawShape(Canvas& c, std::string_view shape, Rgba base) {
    if (shape == "face")
        face(c, base);
    else if (shape == "figure")
        person(c, c.width() / 2.0, c.width() * 0.8, base);
    else if (shape == "couple")
        for (double x : {0.28, 0.72}) person(c, c.width() * x, c.width() * 0.46, base);
    else if (shape == "hand")
        hand(c, base, false);
    else if (shape == "arm")
        hand(c, base, true);
    else if (shape == "phone")
        phone(c, base);
    else if (shape == "bubble")
        bubble(c, base);
    else if (shape == "message")
        message(c, base);
    else if (shape == "arrow")
        arrow(c, base);
    else if (shape == "ring")
        ring(c, base);
}

}  // namespace assetgen
