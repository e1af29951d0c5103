#pragma once
// The input every screen registers on its layer: a swallowing one-by-one touch listener that
// takes every touch, so the same finger's moves and lift come back, and a keyboard listener.
// Both go with the layer. Touch points are world locations; a null handler does nothing.

#include <functional>

#include "engine/geometry.h"
#include "engine/node.h"

void attachListeners(engine::Node& layer, std::function<void(engine::Vec2)> onDown,
                     std::function<void(engine::Vec2)> onMove,
                     std::function<void(engine::Vec2)> onUp, std::function<void(int)> onKey);
