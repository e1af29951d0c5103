#include "picture.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr int kOutline = 3;
constexpr int kTallPicture = 400;  // from here on the name sits near the top, above the middle

Rgba rgba(manifest::Color c, std::uint8_t a = 255) {
    return {c.r, c.g, c.b, a};
}

std::string label(const std::string& name) {
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

int maxTextPx(int width, int height) {
    int cap = std::min(width, height) >= 600 ? 56 : 40;
    return std::clamp(height * 3 / 10, 8, cap);
}

// Where the name goes: centred, or in a band near the top of tall pictures (full-screen
// pictures have characters and panels over their middle).
Box nameBox(int width, int height, int inset) {
    Box inner{inset, inset, width - 2 * inset, height - 2 * inset};
    if (height < kTallPicture) return inner;
    int band = std::min(height * 12 / 100, 90);
    return {inset, inset + height * 4 / 100, width - 2 * inset, band};
}

void writeName(Canvas& c, const std::string& name, TextWriter& text, Rgba color, int inset) {
    if (std::min(c.width(), c.height()) < 80) inset -= 2;  // every pixel counts on tiny items
    text.writeFitted(c, label(name), nameBox(c.width(), c.height(), inset),
                     maxTextPx(c.width(), c.height()), color);
}

void drawFlat(Canvas& c, const std::string& name, Rgba base, TextWriter& text) {
    c.fill(base);
    c.border(kOutline, shade(base, 0.6));
    writeName(c, name, text, textColorOn(base), kOutline + 3);
}

void drawMask(Canvas& c, const std::string& name, Rgba base, TextWriter& text) {
    c.fill(base);
    Rgba dot = shade(base, 0.7);
    constexpr int kStep = 22;
    for (int row = 0; row * kStep < c.height() + kStep; ++row) {
        double offset = (row % 2) * kStep / 2.0;
        for (int col = -1; col * kStep < c.width() + kStep; ++col)
            c.disc(col * kStep + offset + kStep / 2.0, row * kStep + kStep / 2.0, 5, dot);
    }
    c.border(kOutline, shade(base, 0.6));
    writeName(c, name, text, textColorOn(base), kOutline + 3);
}

void drawSpeckle(Canvas& c, const std::string& name, Rgba base, TextWriter& text) {
    Rng rng(seedFor(name.c_str()));
    int blots = c.width() * c.height() / 700;
    for (int i = 0; i < blots; ++i) {
        double x = rng.range(0, c.width());
        double y = rng.range(0, c.height());
        double r = rng.range(3, 8);
        Rgba color = shade(base, rng.range(0.8, 1.15));
        color.a = 210;
        c.disc(x, y, r, color);
    }
    Box box{0, 0, c.width(), c.height()};
    text.writeFitted(c, label(name), box, 18, shade(base, 0.5));
}

void drawFrame(Canvas& c, const std::string& name, Rgba base, TextWriter& text) {
    int thickness = std::clamp(std::min(c.width(), c.height()) / 12, 4, 14);
    c.border(thickness, base);
    c.border(kOutline, shade(base, 0.6));
    int inset = thickness + 2;
    Box inner{inset, inset, c.width() - 2 * inset, c.height() - 2 * inset};
    if (c.height() >= 200) {  // keep the middle clear: the name rides along the bottom edge
        int band = std::min(inner.height, 40);
        inner = {inset, c.height() - inset - band, inner.width, band};
    }
    text.writeFitted(c, label(name), inner, maxTextPx(c.width(), c.height()), shade(base, 0.6));
}

void drawShade(Canvas& c, const std::string& name, Rgba base, TextWriter& text) {
    base.a = 153;
    c.fill(base);
    writeName(c, name, text, {255, 255, 255, 255}, kOutline + 3);
}

// White, opaque in the middle and fading to nothing at the rim: stamped into covers to erase.
void drawBrush(Canvas& c) {
    double cx = c.width() / 2.0, cy = c.height() / 2.0;
    double radius = std::min(cx, cy);
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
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
            double t = std::min(1.0, std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius);
            double a = t < 0.15 ? 1.0 : (1 - t) * (1 - t) / (0.85 * 0.85);
            c.set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    }
}

// Bottom band for the name on cards, the rest for the big mark.
void cardName(Canvas& c, const std::string& name, TextWriter& text, Rgba color) {
    int band = std::max(12, c.height() * 16 / 100);
    Box box{kOutline + 2, c.height() - kOutline - 2 - band, c.width() - 2 * kOutline - 4, band};
    text.writeFitted(c, label(name), box, band, color);
}

void drawCardBack(Canvas& c, const std::string& name, Rgba base, TextWriter& text) {
    Rgba dark = shade(base, 0.8);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) c.set(x, y, ((x + y) / 12) % 2 ? dark : base);
    c.border(kOutline, shade(base, 0.6));
    int markHeight = c.height() * 62 / 100;
    Box mark{0, c.height() * 8 / 100, c.width(), markHeight};
    text.writeFitted(c, "?", mark, markHeight, {255, 255, 255, 255});
    cardName(c, name, text, {255, 255, 255, 255});
}

void drawRingCard(Canvas& c, const std::string& name, Rgba base, int digit, TextWriter& text) {
    c.fill(base);
    c.border(kOutline, shade(base, 0.6));
    double side = std::min(c.width(), c.height());
    double cx = c.width() / 2.0, cy = c.height() * 0.45;
    Rgba white{255, 255, 255, 255};
    c.ring(cx, cy, side * 0.34, side * 0.27, white);
    c.disc(cx, cy - side * 0.34, side * 0.06, white);  // the stone
    int markHeight = static_cast<int>(side * 0.40);
    Box mark{0, static_cast<int>(cy - markHeight / 2.0), c.width(), markHeight};
    text.writeFitted(c, std::to_string(digit), mark, markHeight, textColorOn(base));
    cardName(c, name, text, textColorOn(base));
}

}  // namespace

Canvas drawPicture(const std::string& name, const manifest::Picture& look, TextWriter& text) {
    Canvas c(look.width, look.height);
    Rgba base = rgba(look.color);
    const std::string& s = look.style;
    if (s == "flat")
        drawFlat(c, name, base, text);
    else if (s == "mask")
        drawMask(c, name, base, text);
    else if (s == "speckle")
        drawSpeckle(c, name, base, text);
    else if (s == "frame")
        drawFrame(c, name, base, text);
    else if (s == "shade")
        drawShade(c, name, base, text);
    else if (s == "brush")
        drawBrush(c);
    else if (s == "particle")
        drawParticleDot(c);
    else if (s == "cardback")
        drawCardBack(c, name, base, text);
    else if (s.starts_with("ring"))
        drawRingCard(c, name, base, std::stoi(s.substr(4)), text);
    // "transparent" stays empty.
    return c;
}

}  // namespace assetgen
