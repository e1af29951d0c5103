#pragma once
// Draws one placeholder picture: its manifest style, the shape its label asks for, and the
// label written small where labelBand says.

#include <string>

#include "canvas.h"
#include "manifest/labels.h"
#include "manifest/manifest.h"
#include "text.h"

namespace assetgen {

Canvas drawPicture(const std::string& name, const manifest::Picture& look,
                   const manifest::Label& label, TextWriter& text);

}  // namespace assetgen
