/*
 * Sizes layers and scenes to the visible screen and names a scene after its content. Their
 * position means the lower left corner, while the anchor stays at the centre for turning and
 * scaling.
 */
#include "engine/layer.h"

#include "engine/engine.h"

namespace engine {
namespace {
void fillScreen(Node& n) {
    n.setIgnoreAnchorPointForPosition(true);
    n.setAnchorPoint({0.5f, 0.5f});
    n.setContentSize(Engine::exists() ? Engine::current().director().visibleSize()
                                      : Size{768, 1024});
}
}  // namespace

Layer::Layer() {
    fillScreen(*this);
}
bool Layer::init() {
    return true;
}

RefPtr<Scene> Scene::create() {
    return make<Scene>();
}
Scene::Scene() {
    fillScreen(*this);
}

std::string_view Scene::className() const {
    // The first direct child that is a Layer lends its name; deeper ones are not searched.
    for (const auto& c : children())
        if (dynamic_cast<const Layer*>(c.get())) return c->className();
    return typeName();
}

}  // namespace engine
