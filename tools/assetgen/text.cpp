/*
 * Measures and draws text with FreeType, choosing the size and line breaks that fill a box best.
 * bestFit proposes layouts, fit finds the largest size for each, and betterThan ranks them;
 * fittedWidth reports the winner's width and writeFitted draws it. All of them share one font face
 * whose current size changes during measuring, so code that reads the face must set its size
 * first. The public calls that fit text return 0 when the font did not load.
 */
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>

namespace assetgen {

namespace {
constexpr int kMinPx = 6;
constexpr double kLineSpacing = 1.15;
}  // namespace

// Owns the FreeType handles and remembers the face's current size.
struct TextWriter::Font {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int px = 0;

    ~Font() {
        // The face goes first, because closing the library also frees the faces opened from it.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    // Skips the call when the size is already set. Every size change must pass through here, or px
    // would no longer match the face.
    void setPx(int size) {
        if (size == px) return;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        px = size;
    }
};

TextWriter::TextWriter(const std::string& fontPath) : font_(std::make_unique<Font>()) {
    if (FT_Init_FreeType(&font_->library) != 0) {
        font_->library = nullptr;
        return;
    }
    if (FT_New_Face(font_->library, fontPath.c_str(), 0, &font_->face) != 0) font_->face = nullptr;
}

// Defined here because destroying the Font needs its complete type.
TextWriter::~TextWriter() = default;

bool TextWriter::ok() const {
    return font_->face != nullptr;
}

// Needs a loaded face. Advances are in 1/64 pixel and are rounded up at the end, so a sum of 130
// gives 3 pixels. Characters that fail to load add no width, just as drawLine skips them.
int TextWriter::lineWidth(std::string_view text, int px) {
    font_->setPx(px);
    long width = 0;
    for (char ch : text) {
        if (FT_Load_Char(font_->face, static_cast<unsigned char>(ch), FT_LOAD_DEFAULT) != 0)
            continue;
        width += font_->face->glyph->advance.x;
    }
    return static_cast<int>((width + 63) / 64);
}

void TextWriter::drawLine(Canvas& canvas, std::string_view text, int px, int left, int baseline,
                          Rgba color, Box clip) {
    font_->setPx(px);
    // The pen stays in 1/64 pixel, so rounding errors do not add up along the line.
    long penX = static_cast<long>(left) * 64;
    for (char ch : text) {
        if (FT_Load_Char(font_->face, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0)
            continue;
        FT_GlyphSlot g = font_->face->glyph;
        int x0 = static_cast<int>(penX / 64) + g->bitmap_left;
        int y0 = baseline - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row) {
            // Rows are pitch bytes apart, which need not equal the glyph's width.
            const unsigned char* src = g->bitmap.buffer + row * g->bitmap.pitch;
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const int x = x0 + static_cast<int>(col), y = y0 + static_cast<int>(row);
                const bool inside = x >= clip.x && x < clip.x + clip.width && y >= clip.y &&
                                    y < clip.y + clip.height;
                if (src[col] && inside) canvas.blend(x, y, color, src[col] / 255.0);
            }
        }
        penX += g->advance.x;
    }
}

TextWriter::Fit TextWriter::fit(const std::vector<std::string_view>& lines, Box box, int maxPx) {
    Fit f;
    f.lines = lines;
    // The lines' spacing limits the size first: two lines in a height of 50 allow 21 pixels.
    int byHeight =
        static_cast<int>(box.height / (kLineSpacing * static_cast<double>(lines.size())));
    f.px = std::max(kMinPx, std::min(maxPx, byHeight));
    // Widths grow nearly linearly with the size: estimate, then step down to an exact fit.
    constexpr int kProbePx = 100;
    int widest = 0;
    for (std::string_view l : lines) widest = std::max(widest, lineWidth(l, kProbePx));
    // If the widest line takes 400 at the probe size, a box of 90 suggests 22, plus 1 in case the
    // estimate is low. The loop then steps down until the text fits or the minimum is reached.
    if (widest > 0) f.px = std::max(kMinPx, std::min(f.px, box.width * kProbePx / widest + 1));
    for (;;) {
        f.widest = 0;
        for (std::string_view l : lines) f.widest = std::max(f.widest, lineWidth(l, f.px));
        if (f.widest <= box.width || f.px == kMinPx) break;
        --f.px;
    }
    // A layout that overflows even at the smallest size scores what it would need to fit.
    f.score = f.widest <= box.width ? f.px : f.px * static_cast<double>(box.width) / f.widest;
    return f;
}

// Larger text first; then fewer lines; then the more even break.
bool TextWriter::Fit::betterThan(const Fit& o) const {
    // Scores below the minimum size come from layouts that overflow: 6-pixel text 80 wide in a box
    // of 40 scores 3. Among those, the one that overflows least wins.
    if (score != o.score) return score > o.score;
    if (lines.size() != o.lines.size()) return lines.size() < o.lines.size();
    return widest < o.widest;
}

// Uses the same search as writeFitted, so equal arguments lead to the same layout. The width is
// capped at the box because drawing is clipped there.
int TextWriter::fittedWidth(std::string_view text, Box box, int maxPx) {
    if (!ok() || text.empty() || box.width <= 0 || box.height <= 0) return 0;
    return std::min(box.width, bestFit(text, box, maxPx).widest);
}

TextWriter::Fit TextWriter::bestFit(std::string_view text, Box box, int maxPx) {
    // Candidate layouts: the whole name on one line, or two lines broken after a '_', at a
    // lower-to-upper case change or before a digit run.
    std::vector<size_t> breaks;
    // In "BigShop2" this finds breaks before "S" and before "2". Digits stay together, since a
    // break needs a non-digit in front of them.
    for (size_t i = 1; i < text.size(); ++i) {
        auto a = static_cast<unsigned char>(text[i - 1]), b = static_cast<unsigned char>(text[i]);
        if (a == '_' || a == ' ' || (std::islower(a) && std::isupper(b)) ||
            (!std::isdigit(a) && std::isdigit(b)))
            breaks.push_back(i);
    }
    // The single line is the layout to beat, and a tie keeps the earlier one. The lines are views
    // into the text, which must outlive the result.
    Fit best = fit({text}, box, maxPx);
    auto consider = [&](const std::vector<std::string_view>& lines) {
        Fit f = fit(lines, box, maxPx);
        if (f.betterThan(best)) best = std::move(f);
    };
    for (size_t i : breaks) consider({text.substr(0, i), text.substr(i)});
    // Three lines only where two still read too small (the tiniest items).
    constexpr int kSmallPx = 10;
    if (best.score < kSmallPx) {
        // Tries every pair of breaks in order, so four breaks give six more layouts and no line is
        // empty.
        for (size_t i = 0; i < breaks.size(); ++i)
            for (size_t j = i + 1; j < breaks.size(); ++j)
                consider({text.substr(0, breaks[i]), text.substr(breaks[i], breaks[j] - breaks[i]),
                          text.substr(breaks[j])});
    }
    return best;
}

int TextWriter::writeFitted(Canvas& canvas, std::string_view text, Box box, int maxPx, Rgba color) {
    if (!ok() || text.empty() || box.width <= 0 || box.height <= 0) return 0;
    const Fit best = bestFit(text, box, maxPx);
    const std::vector<std::string_view>& lines = best.lines;
    const int bestPx = best.px;
    // The search may have left the face at the size of another layout, so it must be reset before
    // the metrics are read.
    font_->setPx(bestPx);
    const FT_Size_Metrics& m = font_->face->size->metrics;
    int ascender = static_cast<int>(m.ascender / 64);
    // FreeType gives the descender as a negative number below the baseline.
    int descender = static_cast<int>(-m.descender / 64);
    int lineHeight = static_cast<int>(bestPx * kLineSpacing);
    // Line steps count between lines only. Two lines with step 25, ascender 20 and descender 5
    // make 50; in a box of 60 the first baseline lies 25 below the top.
    int blockHeight = lineHeight * static_cast<int>(lines.size() - 1) + ascender + descender;
    int baseline = box.y + (box.height - blockHeight) / 2 + ascender;
    for (std::string_view l : lines) {
        int w = lineWidth(l, bestPx);
        // A line wider than the box gets a negative offset, so it stays centred and is clipped
        // about equally on both sides.
        drawLine(canvas, l, bestPx, box.x + (box.width - w) / 2, baseline, color, box);
        baseline += lineHeight;
    }
    return bestPx;
}

}  // namespace assetgen
