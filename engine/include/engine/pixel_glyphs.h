#pragma once
// Text without a font file: capitals, digits and a little punctuation as five by seven squares.
// The placeholder of a missing picture is labelled with them, and the hosts draw their notices
// and ad captions with them.

#include <array>
#include <cstdint>

namespace engine {

constexpr int kGlyphColumns = 5, kGlyphRows = 7;

// Each row's five squares as bits, the leftmost the highest; top row first.
using Glyph = std::array<std::uint8_t, kGlyphRows>;

// The glyph of `ch` (lower case as capitals); null for a space, '?' for one there is none of.
const Glyph* glyphOf(char ch);

}  // namespace engine
