#include "dump.h"

#include <algorithm>
#include <optional>

#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace cli {

namespace {

void writeBox(JsonWriter& w, const engine::Rect& box) {
    w.beginArray();
    w.value(box.origin.x);
    w.value(box.origin.y);
    w.value(box.size.width);
    w.value(box.size.height);
    w.endArray();
}

// The part of `a` inside `b`; none when they do not overlap.
std::optional<engine::Rect> overlap(const engine::Rect& a, const engine::Rect& b) {
    const engine::Rect both = a.intersection(b);
    if (both.empty()) return std::nullopt;
    return both;
}

// `view`: the world rectangle the enclosing scroll views show, when the node is inside one;
// `visible` false once one of them shows none of it.
struct Clip {
    engine::Rect view;
    bool visible = true;
};

void writeNode(JsonWriter& w, engine::Node& node, const std::optional<Clip>& clip) {
    w.beginObject();
    w.key("type").value(node.typeName());
    if (node.className() != node.typeName()) w.key("class").value(node.className());
    if (const std::string* picture = pictureOf(node))
        w.key("picture").value(*picture);
    else
        w.key("picture").value(nullptr);
    if (auto* p = dynamic_cast<const engine::ParticleSystem*>(&node))
        w.key("file").value(p->file());
    w.key("tag").value(node.tag());
    w.key("z").value(node.localZOrder());
    w.key("x").value(node.position().x);
    w.key("y").value(node.position().y);
    w.key("sx").value(node.scaleX());
    w.key("sy").value(node.scaleY());
    w.key("rot").value(node.rotation());
    w.key("opacity").value(static_cast<int>(node.opacity()));
    w.key("visible").value(node.isVisible());
    const engine::Rect box = node.worldBoundingBox();
    w.key("box");
    writeBox(w, box);
    w.key("flipX").value(node.isFlippedX());
    w.key("flipY").value(node.isFlippedY());
    if (auto* b = dynamic_cast<const engine::Button*>(&node))
        w.key("touchEnabled").value(b->isTouchEnabled());
    else if (auto* v = dynamic_cast<const engine::ScrollView*>(&node))
        w.key("touchEnabled").value(v->isTouchEnabled());
    if (clip) {
        w.key("clip");
        if (const auto shown = clip->visible ? overlap(box, clip->view) : std::nullopt)
            writeBox(w, *shown);
        else
            w.value(nullptr);
    }
    // What a scroll view shows of its items: the part of the view that the views around it
    // show too.
    std::optional<Clip> inner = clip;
    if (auto* v = dynamic_cast<const engine::ScrollView*>(&node)) {
        if (!inner) {
            inner = Clip{v->viewRect()};
        } else if (const auto both =
                       inner->visible ? overlap(v->viewRect(), inner->view) : std::nullopt) {
            inner->view = *both;
        } else {
            inner->visible = false;
        }
    }
    w.key("children");
    w.beginArray();
    // Copied: sortedChildren() may re-sort while we walk the tree.
    const std::vector<engine::RefPtr<engine::Node>> children = node.sortedChildren();
    for (const auto& c : children) writeNode(w, *c, inner);
    w.endArray();
    w.endObject();
}

}  // namespace

void writeNodeTree(JsonWriter& w, engine::Node& node) {
    writeNode(w, node, std::nullopt);
}

}  // namespace cli
