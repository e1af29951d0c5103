#pragma once
// The running scene's tree as the `dump` event shows it: every node with its type, picture,
// tag, z-order, position, scale, rotation, opacity, visibility, world box and flips; whether a
// button or scroll view takes touches; for a node inside a scroll view, the part of its box
// the view shows; children in drawing order.

#include "engine/node.h"
#include "json.h"

namespace cli {

// Writes one node object (and its subtree) as the next value of `w`.
void writeNodeTree(JsonWriter& w, engine::Node& node);

// The picture a node draws, or null: sprites and buttons have one.
const std::string* pictureOf(const engine::Node& node);

}  // namespace cli
