/*
 * Wraps four handlers into one touch and one key listener. Each handler is moved into a closure
 * that unpacks the event to a location or a key code and first tests for an empty function, since
 * calling an empty std::function throws.
 */
#include "frame/Listeners.h"

#include "engine/input.h"

using namespace engine;

void attachListeners(Node& layer, std::function<void(Vec2)> onDown,
                     std::function<void(Vec2)> onMove, std::function<void(Vec2)> onUp,
                     std::function<void(int)> onKey) {
    RefPtr<TouchListener> touch = TouchListener::create();
    touch->swallow = true;
    touch->onBegan = [down = std::move(onDown)](const Touch& t) {
        if (down) down(t.location);
        return true;
    };
    touch->onMoved = [move = std::move(onMove)](const Touch& t) {
        if (move) move(t.location);
    };
    touch->onEnded = [up = std::move(onUp)](const Touch& t) {
        if (up) up(t.location);
    };
    layer.addTouchListener(touch);
    RefPtr<KeyListener> keys = KeyListener::create();
    keys->onKeyReleased = [key = std::move(onKey)](int code) {
        if (key) key(code);
    };
    layer.addKeyListener(keys);
}
