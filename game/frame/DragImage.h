#pragma once
// The one picture that follows the finger while something is dragged: an empty sprite that takes
// the dragged item's picture, and is parked far off screen when the drag is over. A drop lands
// when its box meets the target's.

#include <string>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "frame/FrameConstants.h"

class DragImage {
  public:
    static constexpr int kZ = 10;

    // Adds the empty sprite to `parent`, where every drag of the scene happens.
    void build(engine::Node* parent, engine::Vec2 at = kParked);
    engine::Sprite* sprite() const { return sprite_; }

    // The drag starts at the finger with the item's picture.
    void take(const std::string& picture, engine::Vec2 at);
    void follow(engine::Vec2 at) { sprite_->setPosition(at); }
    // The boxes meet; both the image and the target are children of the same parent.
    bool over(const engine::Node* target) const;
    void park() { sprite_->setPosition(kParked); }
    static engine::act::ActionPtr parkStep() { return engine::act::place(kParked); }

  private:
    engine::Sprite* sprite_ = nullptr;
};
