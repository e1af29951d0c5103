#include "labels_on_screen.h"

#include <algorithm>
#include <cmath>

#include "dump.h"

namespace cli {

namespace {

using engine::Rect;
using engine::Vec2;

// The band, in the picture's pixels from its top left, as the node draws it on the screen.
Rect bandOnScreen(const engine::Node& n, const manifest::PixelBox& band, engine::Size picture) {
    const engine::Affine world = n.nodeToWorldTransform();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const int cx : {band.x, band.x + band.width})
        for (const int cy : {band.y, band.y + band.height}) {
            // Content space runs up from the bottom; a flip mirrors the picture in its box.
            float x = static_cast<float>(cx), y = picture.height - static_cast<float>(cy);
            if (n.isFlippedX()) x = picture.width - x;
            if (n.isFlippedY()) y = picture.height - y;
            const Vec2 p = world.apply({x, y});
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool opaqueStyle(const std::string& style) {
    return style == "flat" || style == "mask" || style == "cardback" || style.starts_with("ring");
}

// Every picture drawn, in drawing order, with its label and whether it hides what lies below.
struct Walk {
    const manifest::Manifest& pack;
    const manifest::Labels& labels;
    std::vector<LabelOnScreen>& out;

    void visit(const engine::Node& n, float parentOpacity, const Rect& seen) {
        if (!n.isVisible()) return;
        const float opacity = parentOpacity * static_cast<float>(n.opacity()) / 255.0f;
        const Rect inner = n.clipsChildren() ? seen.intersection(n.worldBoundingBox()) : seen;
        const auto& kids = const_cast<engine::Node&>(n).sortedChildren();
        std::size_t i = 0;
        for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) visit(*kids[i], opacity, inner);
        if (const std::string* picture = pictureOf(n); picture && opacity > 0)
            add(n, *picture, opacity, seen);
        if (inner.empty()) return;
        for (; i < kids.size(); ++i) visit(*kids[i], opacity, inner);
    }

    void add(const engine::Node& n, const std::string& picture, float opacity, const Rect& seen) {
        const manifest::Entry* e = pack.find(picture);
        const Rect drawn = n.worldBoundingBox().intersection(seen);
        if (!e || !e->picture() || drawn.empty()) return;
        const engine::Affine world = n.nodeToWorldTransform();
        LabelOnScreen l{&n, picture, {}, drawn, false};
        // Opacities just under 255 carry the game's state, not a see-through look.
        l.opaque =
            opaqueStyle(e->picture()->style) && opacity >= 0.95f && world.b == 0 && world.c == 0;
        const std::optional<manifest::Label> label = labels.find(picture);
        const manifest::PixelBox band =
            label ? manifest::labelBand(*e->picture(), *label) : manifest::PixelBox{};
        if (!band.empty()) {
            const engine::Size size{static_cast<float>(e->picture()->width),
                                    static_cast<float>(e->picture()->height)};
            l.box = bandOnScreen(n, band, size).intersection(seen);
        }
        out.push_back(l);
    }
};

bool inside(const Rect& a, const Rect& b) {
    return a.minX() >= b.minX() && a.maxX() <= b.maxX() && a.minY() >= b.minY() &&
           a.maxY() <= b.maxY();
}

}  // namespace

std::vector<LabelOnScreen> labelsOnScreen(engine::Node& root, const manifest::Manifest& pack,
                                          const manifest::Labels& labels, engine::Size screen) {
    std::vector<LabelOnScreen> out;
    Walk{pack, labels, out}.visit(root, 1.0f, Rect(0, 0, screen.width, screen.height));
    return out;
}

std::vector<std::pair<LabelOnScreen, LabelOnScreen>> overlappingLabels(
    const std::vector<LabelOnScreen>& drawn) {
    std::vector<std::pair<LabelOnScreen, LabelOnScreen>> pairs;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i].box.empty()) continue;
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const Rect both = drawn[i].box.intersection(drawn[j].box);
            if (both.empty()) continue;
            // Where a solid picture drawn after the first lies over the meeting, the first
            // label is hidden there, and only one can be read.
            bool hidden = false;
            for (std::size_t k = i + 1; k < drawn.size() && !hidden; ++k)
                hidden = drawn[k].opaque && inside(both, drawn[k].drawn);
            if (!hidden) pairs.emplace_back(drawn[i], drawn[j]);
        }
    }
    return pairs;
}

}  // namespace cli
