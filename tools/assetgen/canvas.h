#pragma once
// An RGBA8 picture being drawn, with the few shapes the placeholder styles need.

#include <cstdint>
#include <vector>

namespace assetgen {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// `factor` < 1 darkens, > 1 lightens towards white.
Rgba shade(Rgba c, double factor);
// Black or white, whichever reads better on `c`.
Rgba textColorOn(Rgba c);

class Canvas {
  public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows top first, 4 bytes per pixel.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    void fill(Rgba c);
    void set(int x, int y, Rgba c);
    // Paints `c` over the pixel with the given coverage (0..1), keeping alpha sensible when the
    // pixel below is transparent.
    void blend(int x, int y, Rgba c, double coverage);
    // A `thickness` px border along the picture's edge.
    void border(int thickness, Rgba c);
    void fillRect(int x0, int y0, int x1, int y1, Rgba c);
    // Anti-aliased disc and ring, centre and radii in pixels.
    void disc(double cx, double cy, double radius, Rgba c);
    void ring(double cx, double cy, double outer, double inner, Rgba c);

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

// A small deterministic generator, so every build draws the same blots and noise.
class Rng {
  public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t next();
    double uniform();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    std::uint32_t state_;
};

// FNV-1a of a file name: the per-file seed.
std::uint32_t seedFor(const char* name);

}  // namespace assetgen
