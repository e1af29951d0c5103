/*
 * Converts points between window pixels, with y running down, and design units, with y running up,
 * scaling each axis on its own.
 */
#include "platform/design_fit.h"

namespace velorine::host {

using engine::Size;
using engine::Vec2;

Vec2 windowToDesign(Vec2 pixel, Size window, Size design) {
    // Written as "not greater than zero" so that NaN is caught along with zero and negative sizes
    // before the division.
    if (!(window.width > 0) || !(window.height > 0)) return {};
    return {pixel.x / window.width * design.width,
            (1.0f - pixel.y / window.height) * design.height};
}

Vec2 designToWindow(Vec2 point, Size window, Size design) {
    if (!(design.width > 0) || !(design.height > 0)) return {};
    return {point.x / design.width * window.width,
            (1.0f - point.y / design.height) * window.height};
}

}  // namespace velorine::host
