#pragma once
// Cheap outlines that suggest what a picture is (a face, a hand, a phone), drawn over its style
// so that a screen of placeholders reads at a glance.

#include <string_view>

#include "canvas.h"

namespace assetgen {

// Draws the shape (one of the labels' shapes) to fill the picture; `base` is its colour.
void drawShape(Canvas& c, std::string_view shape, Rgba base);

// An anti-aliased rectangle with corners of radius r, over [x0, x1) × [y0, y1).
void roundRect(Canvas& c, double x0, double y0, double x1, double y1, double r, Rgba colour);

}  // namespace assetgen
