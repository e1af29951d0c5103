#pragma once
// The parts of a destination the depth pass surely hides, in cells of a few pixels. Quads are
// offered nearest first: one lying wholly in hidden cells would have every pixel rejected by
// the depth test, so it need not be drawn at all; one that is drawn then hides the cells its
// solid parts surely cover. Pixels are judged by their centres, with a margin for rounding.

#include <cstdint>
#include <vector>

#include "engine/geometry.h"

namespace engine::gles {

class HiddenCells {
  public:
    static constexpr int kMaxCorners = 8;

    // A destination of `design` units stretched onto `width` x `height` pixels; nothing is
    // hidden yet.
    void reset(Size design, int width, int height);
    // Whether every pixel a quad within these bounds could reach lies in hidden cells.
    bool hides(Vec2 least, Vec2 most) const;
    // Hides the cells whose pixels lie wholly inside a convex polygon (corners in order around
    // it, design units; at most kMaxCorners).
    void cover(const Vec2* corners, int count);

  private:
    static bool isUpright(const Vec2* corners);
    void setRun(int row, int first, int last);

    float scaleX_ = 1, scaleY_ = 1;  // pixels per design unit
    int width_ = 0, height_ = 0;     // pixels
    int columns_ = 0, rows_ = 0, words_ = 0;
    std::vector<std::uint64_t> bits_;
};

}  // namespace engine::gles
