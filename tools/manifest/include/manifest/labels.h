#pragma once
// What each file of the placeholder pack is in the game: the labels beside the manifest
// (assets/labels.txt, whose top describes the format), and where a label goes on its picture.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "manifest/manifest.h"

namespace manifest {

struct Label {
    std::string text;   // in a player's words
    std::string shape;  // one of kShapes, or empty
    std::string place;  // "top" or "bottom" to choose the edge it goes on, or empty
};

// A line of the labels file: a name, or a pattern in which {n} stands for a number.
struct LabelRule {
    std::string pattern;
    Label label;  // its text may hold {1} and {2}
    int line = 0;
};

struct Labels {
    std::vector<LabelRule> rules;  // in file order; the first match wins
    // The label of a file, its numbers filled in; nothing when no rule matches.
    std::optional<Label> find(std::string_view name) const;
};

extern const std::vector<std::string_view> kShapes;

// Parses labels text. On failure returns nothing and, when `error` is given, sets it to one line
// naming the line and the problem.
std::optional<Labels> parseLabels(std::string_view text, std::string* error);
std::optional<Labels> loadLabels(const std::string& path, std::string* error);

// A rectangle in a picture's pixels, top-left origin.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Where the label is written on a picture: every pixel of its text lies inside. A small band
// at the bottom edge; at the top of frames (they lie round another picture) and of pictures
// that fill the screen (what stands on them covers their middle and bottom). Empty where the
// picture carries no text: too small to read, a texture, an overlay that changes the look of
// the picture below (dirt, dimming, make-up worn on a face), or an arrow, which turns and
// flips with its sprite.
PixelBox labelBand(const Picture& picture, const Label& label);

}  // namespace manifest
