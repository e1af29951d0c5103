#pragma once
// What reaches the game through the host core, told as it happens (after the game has heard it):
// the recorder listens here. A press an ad takes, or the back key that closes a card, never
// reaches the game and is not told.

#include "engine/geometry.h"

namespace velorine::host {

class InputWatch {
  public:
    virtual ~InputWatch() = default;
    virtual void touchDown(engine::Vec2 p) = 0;
    virtual void touchMove(engine::Vec2 p) = 0;
    virtual void touchUp(engine::Vec2 p) = 0;
    virtual void key(int code) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
};

}  // namespace velorine::host
