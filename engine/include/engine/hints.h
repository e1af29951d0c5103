#pragma once
// The hints overlay: outlines over the running scene of what a player can do there, read from
// the nodes the game marked with a Hint (node.h). Hosts draw it on request; it changes nothing
// in the game.

#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/renderer.h"

namespace engine {

struct HintShape {
    Hint kind = Hint::None;
    Rect box;  // world space, design units
};

// The marked nodes under `root` a player could act on now, in drawing order: those under shown
// ancestors (the node itself may be hidden: scenes test invisible tap areas, drop places and
// check points), check points only until cleared. Nodes scaled to nothing or with their middle
// off the `screen` or out of their scroll view are left out; the others' boxes are cut to
// what is seen of them.
std::vector<HintShape> hintShapes(Node& root, Size screen);

// Outlines of the shapes, each kind in its own colour with a dark inner edge that keeps it
// readable on any picture, drawn over what is there.
void drawHints(Renderer& r, const std::vector<HintShape>& shapes);

// The outline colour of a kind.
Color hintColour(Hint kind);
// The outline's width and its inner edge's, in design units.
constexpr float kHintLine = 4;
constexpr float kHintEdge = 2;
constexpr Color kHintEdgeColour{20, 20, 28, 255};

}  // namespace engine
