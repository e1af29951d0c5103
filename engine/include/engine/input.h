#pragma once
// Touch and key listeners. A node's listeners go with the node.

#include <functional>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 location;  // where the finger is now: design space, world coordinates
};

// One-by-one touch listener. Only a touch whose began handler returned true sends its moves
// and its end to this listener. With swallowing on, a claimed touch reaches no listener
// further down.
class TouchListener : public Ref {
  public:
    static RefPtr<TouchListener> create() { return make<TouchListener>(); }
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallow = false;
    bool enabled = true;
};

constexpr int kKeyBack = 6;

class KeyListener : public Ref {
  public:
    static RefPtr<KeyListener> create() { return make<KeyListener>(); }
    std::function<void(int keyCode)> onKeyReleased;
};

}  // namespace engine
