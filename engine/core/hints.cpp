#include "engine/hints.h"

#include <algorithm>

namespace engine {

namespace {

void ask(Node& n, HintList& out) {
    if (auto* source = dynamic_cast<HintSource*>(&n)) source->hints(out);
    for (const auto& c : n.sortedChildren()) ask(*c, out);
}

// The part of the screen a node's ancestors let through (less inside a scroll view), or
// nothing when one of them is hidden.
Rect seenThrough(const Node& n, Size screen) {
    Rect seen(0, 0, screen.width, screen.height);
    for (const Node* p = n.parent(); p; p = p->parent()) {
        if (!p->isVisible()) return Rect();
        if (p->clipsChildren()) seen = seen.intersection(p->worldBoundingBox());
    }
    return seen;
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

// What is seen of the node's box, or nothing when a finger could not reach it.
Rect reachable(const Node& n, Size screen) {
    const Rect seen = seenThrough(n, screen);
    const Rect box = n.worldBoundingBox();
    const Rect shown = box.intersection(seen);
    if (box.empty() || shown.empty() || !seen.contains({box.midX(), box.midY()})) return Rect();
    return shown;
}

}  // namespace

HintList askHints(Node& root) {
    HintList out;
    ask(root, out);
    return out;
}

std::vector<HintShape> hintShapes(const HintList& answer, Size screen) {
    std::vector<HintShape> out;
    for (const HintTarget& t : answer.targets()) {
        if (!t.live || (t.from && reachable(*t.from, screen).empty())) continue;
        const Rect shown = reachable(*t.node, screen);
        if (!shown.empty()) out.push_back({t.kind, shown, t.node});
    }
    return out;
}

std::vector<HintShape> hintShapes(Node& root, Size screen) {
    return hintShapes(askHints(root), screen);
}

Color hintColour(Hint kind) {
    switch (kind) {
        case Hint::Tap:
            return {0, 230, 118, 255};
        case Hint::Drop:
            return {41, 121, 255, 255};
        case Hint::Rub:
            return {255, 23, 140, 255};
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

// Along the top middle: a framed bar filled to the share left, or one pip per thing left
// out of a row of all of them.
void drawHintProgress(Renderer& r, const HintProgress& p, Size screen) {
    const Rect frame(screen.width / 2 - kHintProgressWidth / 2,
                     screen.height - kHintProgressFromTop - kHintProgressHeight / 2,
                     kHintProgressWidth, kHintProgressHeight);
    fillRect(r, frame, kHintEdgeColour);
    const float pad = kHintEdge;
    const float inner = frame.size.width - 2 * pad;
    const float h = frame.size.height - 2 * pad;
    const int left = std::clamp(p.left, 0, p.total);
    if (!p.pips) {
        const float w = inner * static_cast<float>(left) / static_cast<float>(p.total);
        fillRect(r, Rect(frame.minX() + pad, frame.minY() + pad, w, h), kHintProgressColour);
        return;
    }
    const float cell = inner / static_cast<float>(p.total);
    for (int i = 0; i < left; ++i)
        fillRect(r,
                 Rect(frame.minX() + pad + cell * static_cast<float>(i) + pad / 2,
                      frame.minY() + pad, std::max(cell - pad, 1.0f), h),
                 kHintProgressColour);
}

void drawHints(Renderer& r, Node& root, Size screen) {
    const HintList answer = askHints(root);
    drawHints(r, hintShapes(answer, screen));
    if (answer.progress()) drawHintProgress(r, *answer.progress(), screen);
}

}  // namespace engine
