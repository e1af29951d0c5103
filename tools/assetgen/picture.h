#pragma once
// Draws one placeholder picture in its manifest style.

#include <string>

#include "canvas.h"
#include "manifest/manifest.h"
#include "text.h"

namespace assetgen {

Canvas drawPicture(const std::string& name, const manifest::Picture& look, TextWriter& text);

}  // namespace assetgen
