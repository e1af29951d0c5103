/*
 * Draws one placeholder picture from its manifest entry and label. The style name selects a
 * background painter, then the label's shape goes over it, and last the label text on a dark
 * plate, so the text stays on top. Nothing depends on time or on earlier pictures: the one style
 * with random marks seeds its generator from the picture's name. The painters work in pixels on a
 * canvas that starts transparent, and several of them leave parts of it that way.
 */
#include "picture.h"

#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr int kOutline = 3;

Rgba rgba(manifest::Color c, std::uint8_t a = 255) {
    return {c.r, c.g, c.b, a};
}

void drawFlat(Canvas& c, Rgba base) {
    c.fill(base);
    c.border(kOutline, shade(base, 0.6));
}

// Rows of dots with every odd row shifted by half a step, 11 px. The loops run past the edges so
// that cut-off dots fill the margins; the canvas drops the pixels outside.
void drawMask(Canvas& c, Rgba base) {
    c.fill(base);
    Rgba dot = shade(base, 0.7);
    constexpr int kStep = 22;
    for (int row = 0; row * kStep < c.height() + kStep; ++row) {
        double offset = (row % 2) * kStep / 2.0;
        for (int col = -1; col * kStep < c.width() + kStep; ++col)
            c.disc(col * kStep + offset + kStep / 2.0, row * kStep + kStep / 2.0, 5, dot);
    }
    c.border(kOutline, shade(base, 0.6));
}

void drawSpeckle(Canvas& c, const std::string& name, Rgba base) {
    Rng rng(seedFor(name.c_str()));
    // One blot per 700 pixels, so 250 × 250 gets 62500 / 700 = 89. The gaps between blots stay
    // transparent.
    int blots = c.width() * c.height() / 700;
    for (int i = 0; i < blots; ++i) {
        // The order of these draws is part of the result: swapping or adding one changes every
        // speckled picture.
        double x = rng.range(0, c.width());
        double y = rng.range(0, c.height());
        double r = rng.range(3, 8);
        Rgba color = shade(base, rng.range(0.8, 1.15));
        color.a = 210;
        c.disc(x, y, r, color);
    }
}

void drawFrame(Canvas& c, Rgba base) {
    // A twelfth of the shorter side within 4 to 14: 96 gives 8, and 250 gives 20, cut to 14. The
    // minimum of 4 leaves at least 1 px of the base colour inside the 3 px outline drawn over it.
    int thickness = std::clamp(std::min(c.width(), c.height()) / 12, 4, 14);
    c.border(thickness, base);
    c.border(kOutline, shade(base, 0.6));
}

void drawShade(Canvas& c, Rgba base) {
    base.a = 153;
    c.fill(base);
}

// The label on a dark plate the width of its text, inside its band.
void writeLabel(Canvas& c, const manifest::Label& label, const manifest::Picture& look,
                TextWriter& text) {
    const manifest::PixelBox band = manifest::labelBand(look, label);
    if (band.empty()) return;
    const Box box{band.x, band.y, band.width, band.height};
    const int px = std::max(8, band.height - 4);
    // Measured with the same box and size as the writing below, so plate and text agree. The extra
    // 8 leaves 4 px on either side unless the band is too narrow.
    const int width = std::min(band.width, text.fittedWidth(label.text, box, px) + 8);
    const int x0 = band.x + (band.width - width) / 2;
    for (int y = band.y; y < band.y + band.height; ++y)
        for (int x = x0; x < x0 + width; ++x) c.blend(x, y, Rgba{24, 20, 28, 255}, 0.6);
    text.writeFitted(c, label.text, box, px, Rgba{255, 255, 255, 255});
}

void drawBrush(Canvas& c) {
    double cx = c.width() / 2.0, cy = c.height() / 2.0;
    double radius = std::min(cx, cy);
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            // t is 0 at the centre and 1 at the radius. The brush is solid up to 0.5, gone from
            // 0.95, and about half opaque midway, at 0.725.
            double t = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            double a = t <= 0.5 ? 1.0 : t >= 0.95 ? 0.0 : 1.0 - (t - 0.5) / 0.45;
            a = a * a * (3 - 2 * a);  // smoothstep
            c.set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    }
}

void drawParticleDot(Canvas& c) {
    double cx = c.width() / 2.0, cy = c.height() / 2.0;
    double radius = std::min(cx, cy);
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            // The cap at 1 matters in the corners, where the squared falloff would otherwise start
            // rising again.
            double t = std::min(1.0, std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius);
            // Dividing by 0.85² makes the falloff start at exactly 1 where t = 0.15, so no step
            // shows.
            double a = t < 0.15 ? 1.0 : (1 - t) * (1 - t) / (0.85 * 0.85);
            c.set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    }
}

void drawCardBack(Canvas& c, Rgba base, TextWriter& text) {
    Rgba dark = shade(base, 0.8);
    // x + y is constant along a diagonal, which gives slanted stripes 12 px wide.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) c.set(x, y, ((x + y) / 12) % 2 ? dark : base);
    c.border(kOutline, shade(base, 0.6));
    int markHeight = c.height() * 62 / 100;
    Box mark{0, c.height() * 8 / 100, c.width(), markHeight};
    text.writeFitted(c, "?", mark, markHeight, {255, 255, 255, 255});
}

void drawRingCard(Canvas& c, Rgba base, int digit, TextWriter& text) {
    c.fill(base);
    c.border(kOutline, shade(base, 0.6));
    double side = std::min(c.width(), c.height());
    double cx = c.width() / 2.0, cy = c.height() * 0.45;
    Rgba white{255, 255, 255, 255};
    c.ring(cx, cy, side * 0.34, side * 0.27, white);
    // Centred on the ring's outer edge, straight above the middle, since y grows downwards.
    c.disc(cx, cy - side * 0.34, side * 0.06, white);  // the stone
    int markHeight = static_cast<int>(side * 0.40);
    Box mark{0, static_cast<int>(cy - markHeight / 2.0), c.width(), markHeight};
    text.writeFitted(c, std::to_string(digit), mark, markHeight, textColorOn(base));
}

}  // namespace

Canvas drawPicture(const std::string& name, const manifest::Picture& look,
                   const manifest::Label& label, TextWriter& text) {
    Canvas c(look.width, look.height);
    Rgba base = rgba(look.color);
    // An unknown style matches no branch and leaves the background empty. For the ring styles the
    // text after the first four letters is the number to show, so ring7 draws a 7; std::stoi
    // throws if no number follows.
    const std::string& s = look.style;
    if (s == "flat")
        drawFlat(c, base);
    else if (s == "mask")
        drawMask(c, base);
    else if (s == "speckle")
        drawSpeckle(c, name, base);
    else if (s == "frame")
        drawFrame(c, base);
    else if (s == "shade")
        drawShade(c, base);
    else if (s == "brush")
        drawBrush(c);
    else if (s == "particle")
        drawParticleDot(c);
    else if (s == "cardback")
        drawCardBack(c, base, text);
    else if (s.starts_with("ring"))
        drawRingCard(c, base, std::stoi(s.substr(4)), text);
    // "transparent" stays empty.
    drawShape(c, label.shape, base);
    writeLabel(c, label, look, text);
    return c;
}

}  // namespace assetgen
