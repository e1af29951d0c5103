/*
 * Finds the places on screen that a player can act on and draws frames round them. `collect` walks
 * the node tree with a shrinking visible area and lists a box for each node whose hint applies;
 * drawHints then outlines those boxes in a colour chosen by kind.
 */
#include "engine/hints.h"

#include <algorithm>

namespace engine {

namespace {

// Looks at the ancestors only; the node's own visible flag is not consulted.
bool ancestorsShown(const Node& n) {
    for (const Node* p = n.parent(); p; p = p->parent())
        if (!p->isVisible()) return false;
    return true;
}

bool actionable(const Node& n) {
    switch (n.hint()) {
        case Hint::None:
            return false;
        case Hint::Tap:
        case Hint::Drop:
            return true;
        // A rub hint needs some opacity, while tap and drop hints count even on a fully
        // transparent node.
        case Hint::Rub:
            return n.opacity() != 0;
    }
    return false;
}

// `seen`: the part of the world the node's ancestors let through (the screen, or less inside
// a scroll view).
void collect(Node& n, const Rect& seen, std::vector<HintShape>& out) {
    if (n.hint() != Hint::None && actionable(n) && ancestorsShown(n)) {
        const Rect box = n.worldBoundingBox();
        const Vec2 mid{box.midX(), box.midY()};
        const Rect shown = box.intersection(seen);
        // The middle must be in view, but only the visible part is listed: a box from x = -40 to
        // 60 has its middle at 10 and is listed as 0 to 60.
        if (!box.empty() && !shown.empty() && seen.contains(mid)) out.push_back({n.hint(), shown});
    }
    // Clipping narrows the area for the children; the node itself was tested against the wider
    // one.
    const Rect inner = n.clipsChildren() ? seen.intersection(n.worldBoundingBox()) : seen;
    if (inner.empty()) return;
    for (const auto& c : n.sortedChildren()) collect(*c, inner, out);
}

// A frame `width` thick just inside the box (thinner on boxes too small for it).
void outline(Renderer& r, const Rect& b, float width, Color c) {
    // On a 10 x 4 box with `width` 3, w becomes 2 and `inner` 0, so the strips fill the box
    // without crossing.
    const float w = std::min({width, b.size.width / 2, b.size.height / 2});
    const float inner = b.size.height - 2 * w;
    fillRect(r, Rect(b.minX(), b.minY(), b.size.width, w), c);
    fillRect(r, Rect(b.minX(), b.maxY() - w, b.size.width, w), c);
    // The side strips stop short of the top and bottom ones, so a translucent colour is not laid
    // twice at the corners.
    fillRect(r, Rect(b.minX(), b.minY() + w, w, inner), c);
    fillRect(r, Rect(b.maxX() - w, b.minY() + w, w, inner), c);
}

}  // namespace

std::vector<HintShape> hintShapes(Node& root, Size screen) {
    std::vector<HintShape> out;
    collect(root, Rect(0, 0, screen.width, screen.height), out);
    return out;
}

Color hintColour(Hint kind) {
    switch (kind) {
        case Hint::Tap:
            return {0, 230, 118, 255};
        case Hint::Drop:
            return {41, 121, 255, 255};
        case Hint::Rub:
            return {255, 23, 140, 255};
        case Hint::None:
            break;
    }
    return {0, 0, 0, 0};
}

void drawHints(Renderer& r, const std::vector<HintShape>& shapes) {
    for (const HintShape& s : shapes) {
        // Both frames start at the box's outer edge. The wider goes first, so a rim of kHintEdge
        // stays showing inside the coloured line.
        outline(r, s.box, kHintLine + kHintEdge, kHintEdgeColour);
        outline(r, s.box, kHintLine, hintColour(s.kind));
    }
}

}  // namespace engine
