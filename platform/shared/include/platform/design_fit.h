#pragma once
// Where a window pixel lands in the design space. The design area is stretched onto the whole
// window, independently in x and y; the window counts from its top left, the design from its
// bottom left.

#include "engine/geometry.h"

namespace velorine::host {

// A point of a window `window` pixels in size, as a design point; the origin for a window
// with no area.
engine::Vec2 windowToDesign(engine::Vec2 pixel, engine::Size window, engine::Size design);
// The other way round: the window pixel a design point is drawn at.
engine::Vec2 designToWindow(engine::Vec2 point, engine::Size window, engine::Size design);

}  // namespace velorine::host
