#pragma once
// Button and scroll-view widgets for item panels.
//
// Both take touches through their own swallowing listeners, so they are asked before the layer
// they sit on and the layer never sees a touch they took. A button inside a scroll view is asked
// first (it is drawn on top) and forwards the touch to the view, so a drag that starts on a
// button still scrolls the view; once the drag scrolls it, the button's touch is cancelled, and
// only a tap that ends on the button reaches its handler as Ended.

#include <functional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

class ScrollView;

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Button : public Node {
  public:
    using Handler = std::function<void(Button* sender, TouchEventType type)>;

    static RefPtr<Button> create();
    // Content size = the picture's (0 when missing).
    static RefPtr<Button> create(const std::string& normalPicture);
    Button();
    std::string_view typeName() const override { return "Button"; }

    void setNormalPicture(const std::string& picture);
    const std::string& picture() const { return picture_; }
    void setTouchHandler(Handler h) { handler_ = std::move(h); }
    // Turning touch off cancels a touch in progress (the handler sees Canceled).
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A finger is down on the button.
    bool isHighlighted() const { return highlighted_; }

    // Would a touch at this world point land on the button? Not when it or an ancestor is
    // hidden, when it is scaled to nothing, or when the point is outside the view of an
    // enclosing scroll view.
    bool hitTest(Vec2 world) const;

    void draw(Renderer& r, const Affine& world, float opacity) override;
    void onExit() override;
    void cleanup() override;

  private:
    void began(const Touch& t);
    void moved(const Touch& t);
    void ended(const Touch& t, bool cancelled);
    void cancelPress();
    void fire(TouchEventType type);

    std::string picture_;
    RefPtr<Texture> texture_;
    Handler handler_;
    bool touchEnabled_ = true;
    bool highlighted_ = false;
    int touchId_ = -1;       // the finger this button follows, -1 when none
    bool pressing_ = false;  // the handler still follows it
    WeakPtr<ScrollView> scroll_;
};

class ScrollView : public Node {
  public:
    enum class Direction { Vertical, Horizontal };

    static RefPtr<ScrollView> create();
    ScrollView();
    std::string_view typeName() const override { return "ScrollView"; }

    // The view's size is its content size; its position is its bottom-left corner (anchor 0, 0).
    void setContentSize(Size s) override;
    void setDirection(Direction d);
    Direction direction() const { return direction_; }

    // Items go into the inner container, which scrolls; its position is its bottom-left corner
    // in the view. It is never smaller than the view.
    Node* innerContainer() const { return inner_.get(); }
    // Also shows the container's start: its left end, or for a vertical view its top.
    void setInnerContainerSize(Size s);
    Size innerContainerSize() const { return inner_->contentSize(); }

    // With bounce a drag may pull the items past an end, and they spring back on release.
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setScrollBarEnabled(bool on) { change(scrollBar_, on); }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }

    // Jumps stop any movement. Scrolls run at constant speed (no easing) from the next frame;
    // a touch on the view stops them.
    void jumpToLeft();
    void jumpToRight();
    void jumpToTop();
    void jumpToBottom();
    void scrollToLeft(float seconds);
    void scrollToRight(float seconds);
    void scrollToTop(float seconds);
    void scrollToBottom(float seconds);
    // Dragged, gliding, springing back or scrolling.
    bool isMoving() const;

    // The view's rectangle in world space.
    Rect viewRect() const { return worldBoundingBox(); }

    // A touch that a button inside took: the view follows it too. Moved and Ended answer
    // whether the touch scrolls the view (the button then lets go of it).
    void childTouchBegan(const Touch& t);
    bool childTouchMoved(const Touch& t);
    bool childTouchEnded(const Touch& t);

    void update(float dt) override;
    void visit(Renderer& r, const Affine& parentWorld, float parentOpacity) override;
    bool clipsChildren() const override { return true; }
    void onExit() override;

  private:
    float& axis(Vec2& v) const { return direction_ == Direction::Horizontal ? v.x : v.y; }
    float axisOf(Vec2 v) const { return direction_ == Direction::Horizontal ? v.x : v.y; }
    float scrollPos() const { return axisOf(inner_->position()); }
    void setScrollPos(float p);
    // The container's position range along the scroll axis.
    float minPos() const;
    float maxPos() const { return 0; }
    float clampPos(float p) const { return std::min(maxPos(), std::max(minPos(), p)); }
    void jumpTo(Vec2 p);
    void scrollTo(Vec2 p, float seconds);
    void stopMotion();
    void fitInner();
    float touchAxis(const Touch& t) const;
    void press(const Touch& t);
    bool drag(const Touch& t);
    bool lift(const Touch& t);  // true when the touch scrolled the view

    RefPtr<Node> inner_;
    Size innerWanted_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool scrollBar_ = false;
    bool touchEnabled_ = true;

    // The drag.
    int touchId_ = -1;
    bool dragging_ = false;  // moved past the threshold
    float startTouch_ = 0;
    float lastTouch_ = 0;
    struct Sample {
        double time;
        float pos;
    };
    std::vector<Sample> samples_;

    // Gliding and springing back after a release.
    float velocity_ = 0;
    bool settling_ = false;

    // Scrolling to an end.
    bool autoScroll_ = false;
    Vec2 autoFrom_, autoTo_;
    double autoDuration_ = 0, autoElapsed_ = 0;
    std::uint64_t autoFrame_ = 0;
};

}  // namespace engine
