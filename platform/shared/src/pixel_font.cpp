/*
 * Lays out and draws text as small quads from a table of bitmap letters. drawText() walks the
 * bytes of the string and puts out quads for each glyph it finds, while textWidth() counts the
 * same letters, so drawTextCentred() can work back from the measured size to the bottom left
 * corner. wrapText() stands apart from the drawing and works on byte counts. Nothing here keeps
 * state between calls.
 */
#include "pixel_font.h"

#include "engine/pixel_glyphs.h"

namespace velorine::host {

namespace {

constexpr int kColumns = engine::kGlyphColumns, kRows = engine::kGlyphRows;
// "·" is the one letter past ASCII: UTF-8's C2 B7, drawn from its second byte.
constexpr char kLatin1Lead = '\xc2';

std::size_t letters(std::string_view text) {
    std::size_t n = 0;
    for (const char ch : text) n += ch != kLatin1Lead;
    return n;
}

using engine::Glyph;
using engine::glyphOf;

}  // namespace

float textWidth(std::string_view text, float square) {
    if (text.empty()) return 0;
    // No gap follows the last letter, hence the - 1: with five columns, two letters at a square of
    // 2 come to (2 * 6 - 1) * 2 = 22.
    return (float(letters(text)) * (kColumns + 1) - 1) * square;
}

float textHeight(float square) {
    return kRows * square;
}

void drawText(engine::Renderer& r, std::string_view text, engine::Vec2 at, float square,
              engine::Color colour) {
    float left = at.x;
    for (const char ch : text) {
        if (ch == kLatin1Lead) continue;
        if (const Glyph* g = glyphOf(ch)) {
            for (int row = 0; row < kRows; ++row) {
                const float y = at.y + float(kRows - 1 - row) * square;
                // One quad per run of lit squares.
                for (int col = 0; col < kColumns;) {
                    // The leftmost square is the highest of the kColumns bits: 01110 skips column
                    // 0, then gives one quad from column 1, three squares wide.
                    if (!((*g)[row] >> (kColumns - 1 - col) & 1)) {
                        ++col;
                        continue;
                    }
                    int end = col;
                    while (end < kColumns && ((*g)[row] >> (kColumns - 1 - end) & 1)) ++end;
                    fillRect(r, {left + float(col) * square, y, float(end - col) * square, square},
                             colour);
                    col = end;
                }
            }
        }
        // A character without a glyph still takes up its cell, which keeps the drawing in step
        // with textWidth().
        left += (kColumns + 1) * square;
    }
}

void drawTextCentred(engine::Renderer& r, std::string_view text, engine::Vec2 centre, float square,
                     engine::Color colour) {
    drawText(r, text, {centre.x - textWidth(text, square) / 2, centre.y - textHeight(square) / 2},
             square, colour);
}

// Fills each line with as many words as fit. `columns` must be at least 1, as the cutting loop
// takes that many off a long word each round.
std::vector<std::string> wrapText(std::string_view text, std::size_t columns) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string word(text.substr(start, end - start));
        const bool breakAfter = end < text.size() && text[end] == '\n';
        start = end + 1;
        while (word.size() > columns) {  // a word longer than a line
            if (!line.empty()) lines.push_back(std::move(line));
            lines.push_back(word.substr(0, columns));
            word.erase(0, columns);
            line.clear();
        }
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!word.empty()) line += (line.empty() ? "" : " ") + word;
        // A newline ends the line even when nothing is on it, so two in a row give a blank line.
        if (breakAfter) {
            lines.push_back(std::move(line));
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace velorine::host
