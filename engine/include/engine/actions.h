#pragma once
// Timed actions. Every action is driven by the seconds elapsed since it started, so
// sequences nested in repeats keep exact timing over any number of cycles.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Node;

class Action : public Ref {
  public:
    explicit Action(double duration) : duration_(duration < 0 ? 0 : duration) {}
    double duration() const { return duration_; }
    Node* target() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

    // (Re)starts the action on a target: captures start values, resets progress.
    virtual void start(Node* target);
    // Applies the state `e` seconds after the start, 0 <= e <= duration.
    virtual void apply(double e) = 0;
    // Advances by dt; returns true when finished. Used for top-level actions.
    virtual bool advance(double dt);
    // From now on it only repeats, for good (a pulse, a blink, a repeat outlasting any play):
    // what a node does at rest, with nothing of its own still to arrive.
    virtual bool looping() const { return false; }
    // Stops the action for good (its node's stopAllActions, clean-up).
    void cancel() { cancelled_ = true; }
    bool cancelled() const;

  protected:
    friend class Composite;
    double duration_;
    double elapsed_ = 0;
    Node* target_ = nullptr;   // the node owns the action, not the other way round
    Action* owner_ = nullptr;  // the enclosing sequence, spawn, repeat or easing
    bool cancelled_ = false;
    int tag_ = -1;
};

// Seconds within which two times count as equal (frames are 1/60 s).
constexpr double kTimeEpsilon = 1e-7;

namespace act {

using ActionPtr = RefPtr<Action>;

ActionPtr moveTo(double d, Vec2 p);
ActionPtr moveBy(double d, Vec2 delta);
ActionPtr scaleTo(double d, float s);
ActionPtr scaleTo(double d, float sx, float sy);
ActionPtr rotateTo(double d, float degrees);
ActionPtr rotateBy(double d, float degrees);
ActionPtr fadeIn(double d);
ActionPtr fadeOut(double d);
ActionPtr fadeTo(double d, int opacity);
ActionPtr jumpTo(double d, Vec2 p, float height, int jumps);
ActionPtr jumpBy(double d, Vec2 delta, float height, int jumps);
ActionPtr delay(double d);
ActionPtr call(std::function<void()> fn);
ActionPtr show();
ActionPtr hide();
ActionPtr place(Vec2 p);
ActionPtr removeSelf();
ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> together);
ActionPtr repeat(ActionPtr a, long long times);
ActionPtr repeatForever(ActionPtr a);
ActionPtr easeBackIn(ActionPtr a);
ActionPtr easeBackOut(ActionPtr a);
ActionPtr easeBackInOut(ActionPtr a);
ActionPtr easeInOut(ActionPtr a, float rate);
// Shows the pictures one after the other on a sprite, `delay` seconds each.
ActionPtr animate(std::vector<std::string> pictures, double delay);

// Easing curves, t in [0, 1].
double backIn(double t);
double backOut(double t);
double backInOut(double t);
double inOut(double t, double rate);

}  // namespace act
}  // namespace engine
