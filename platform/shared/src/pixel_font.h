#pragma once
// Text in the window without a font file: capitals, digits and a little punctuation, five by
// seven squares each, drawn as plain quads. For the notices and ad captions the window draws
// over the game; lower case is shown in capitals.

#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "engine/renderer.h"

namespace velorine::host {

// Squares of `square` design units, a one-square gap between letters.
float textWidth(std::string_view text, float square);
float textHeight(float square);
// Draws `text` with its bottom left corner at `at`.
void drawText(engine::Renderer& r, std::string_view text, engine::Vec2 at, float square,
              engine::Color colour);
// Draws it centred on `centre`.
void drawTextCentred(engine::Renderer& r, std::string_view text, engine::Vec2 centre, float square,
                     engine::Color colour);

// `text` broken between words into lines of at most `columns` letters (a longer word is cut).
std::vector<std::string> wrapText(std::string_view text, std::size_t columns);

}  // namespace velorine::host
