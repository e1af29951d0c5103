#include "dump.h"

#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace cli {

void writeNodeTree(JsonWriter& w, engine::Node& node) {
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
    w.beginArray();
    w.value(box.origin.x);
    w.value(box.origin.y);
    w.value(box.size.width);
    w.value(box.size.height);
    w.endArray();
    w.key("children");
    w.beginArray();
    // Copied: sortedChildren() may re-sort while we walk the tree.
    const std::vector<engine::RefPtr<engine::Node>> children = node.sortedChildren();
    for (const auto& c : children) writeNodeTree(w, *c);
    w.endArray();
    w.endObject();
}

}  // namespace cli
