#pragma once
// The layer factory and the scene builder every screen shares: a new layer of class T after
// its set-up, and a new scene that holds it as its only child.

#include <utility>

#include "engine/layer.h"

// A new layer of class T once its init() has passed, or null when the set-up fails.
template <class T, class... Args>
engine::RefPtr<T> createLayer(Args&&... args) {
    engine::RefPtr<T> layer = engine::make<T>(std::forward<Args>(args)...);
    if (!layer->init()) return nullptr;
    return layer;
}

// A new scene holding a new layer of class T; an empty scene when the layer's set-up fails.
template <class T, class... Args>
engine::RefPtr<engine::Scene> createSceneOf(Args&&... args) {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    if (engine::RefPtr<T> layer = createLayer<T>(std::forward<Args>(args)...))
        scene->addChild(layer);
    return scene;
}
