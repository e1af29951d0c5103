#pragma once
// Where the placeholder pack's labels land on the screen: each drawn picture's label band
// (manifest/labels.h) taken through its node's transform, flips included, and cut to what the
// node's scroll views let through. Two labels whose boxes meet print over each other.

#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "manifest/labels.h"
#include "manifest/manifest.h"

namespace cli {

// A picture drawn on the screen and its label there.
struct LabelOnScreen {
    const engine::Node* node = nullptr;
    std::string picture;
    engine::Rect box;     // the label, world space, design units; empty when it carries none
    engine::Rect drawn;   // the picture
    bool opaque = false;  // a solid picture, drawn square on: it hides what lies below it
};

// The pictures drawn under `root` (shown, not fully transparent, not scaled to nothing) in
// drawing order, with their labels; pictures the manifest or the labels do not know carry
// none.
std::vector<LabelOnScreen> labelsOnScreen(engine::Node& root, const manifest::Manifest& pack,
                                          const manifest::Labels& labels, engine::Size screen);

// The pairs of labels that print over each other where a player sees them: not where a solid
// picture drawn later hides the meeting.
std::vector<std::pair<LabelOnScreen, LabelOnScreen>> overlappingLabels(
    const std::vector<LabelOnScreen>& labels);

}  // namespace cli
