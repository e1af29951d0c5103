#pragma once
// Writes a picture's name on it with FreeType, shrinking the text to fit its box.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace assetgen {

struct Box {
    int x = 0, y = 0, width = 0, height = 0;  // top-left origin, pixels
};

class TextWriter {
  public:
    // Opens the font; check ok() before use. One writer per thread: FreeType faces are not
    // shared between threads.
    explicit TextWriter(const std::string& fontPath);
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    bool ok() const;

    // Writes `text` centred in `box`, as large as fits up to `maxPx` (one or two lines,
    // broken at '_' or a word boundary when that reads larger). Returns the pixel size used.
    // Nothing is drawn outside the box.
    int writeFitted(Canvas& canvas, std::string_view text, Box box, int maxPx, Rgba color);
    // How wide writeFitted would write it.
    int fittedWidth(std::string_view text, Box box, int maxPx);

  private:
    struct Font;
    int lineWidth(std::string_view text, int px);
    void drawLine(Canvas& canvas, std::string_view text, int px, int left, int baseline, Rgba color,
                  Box clip);
    // A layout of the name: its lines, the size that fits and how well it reads.
    struct Fit {
        std::vector<std::string_view> lines;
        int px = 0;
        int widest = 0;    // widest line at px
        double score = 0;  // px, or less when even the smallest size overflows
        bool betterThan(const Fit& other) const;
    };
    Fit fit(const std::vector<std::string_view>& lines, Box box, int maxPx);
    Fit bestFit(std::string_view text, Box box, int maxPx);

    std::unique_ptr<Font> font_;
};

}  // namespace assetgen
