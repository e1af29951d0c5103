#pragma once
// Layers and scenes: full-screen nodes whose position is their bottom-left corner and which
// scale and turn about the middle of the screen.

#include "engine/node.h"

namespace engine {

class Layer : public Node {
  public:
    Layer();
    std::string_view typeName() const override { return "Layer"; }
    // The layer's own set-up; a game layer runs it first in its own.
    virtual bool init();
};

class Scene : public Node {
  public:
    static RefPtr<Scene> create();
    Scene();
    std::string_view typeName() const override { return "Scene"; }
    // The class name of the scene's first layer, or "Scene".
    std::string_view className() const override;
};

}  // namespace engine
