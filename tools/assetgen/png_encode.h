#pragma once
// PNG bytes of a canvas: 8-bit RGBA, no time or text chunks, so the same picture always gives
// the same bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace assetgen {

// False (with `error` set) when libpng fails.
bool encodePng(const Canvas& canvas, std::vector<std::uint8_t>* out, std::string* error);

}  // namespace assetgen
