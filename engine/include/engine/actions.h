#pragma once
// Timed actions. Every action is driven by the seconds elapsed since it started, so
// sequences nested in repeats keep exact timing over any number of cycles.

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Node;
class Action;

// Frames that cost a constant: while a running action's time stays below `until`, a frame
// of it is nothing but its pure tween under way moving along, at that time less each offset
// on the way down, never below 0. Found after each full step.
struct ActionLane {
    static constexpr int kMaxLevels = 4;
    Action* leaf = nullptr;  // none: the next frame needs the full step
    double until = 0;
    double elapsed = 0;  // the action's own, held here too so a frame need not wait for it
    int offsets = 0;
    double offset[kMaxLevels] = {};
};
struct LaneDraft;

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
    friend class Node;  // steps its top-level actions along their lanes
    // The lane of a top-level action as it stands now; no leaf when there is none.
    virtual void findLane(ActionLane& lane);
    // The time a frame of dt hands the lane's tween, or a negative one when the frame
    // leaves the lane (lane.leaf is set).
    double laneTime(const ActionLane& lane, double dt) const;
    // Steps a top-level action by dt along its lane, exactly as advance would, and returns
    // true; returns false, having changed nothing, when the frame leaves the lane.
    bool stepInLane(ActionLane& lane, double dt);
    // Adds this action's own windows to the lane, down to its pure tween; false if it has none.
    // A pure action is its own lane's end.
    virtual bool extendLane(LaneDraft& lane);
    // Only sets properties of its target: a frame of it can do nothing else.
    virtual bool pure() const { return false; }
    // Completes the lane drafted so far with this action's own windows and settles it from
    // the time the action stands at now.
    void settleLane(LaneDraft& draft, ActionLane& lane);

    double duration_;
    double elapsed_ = 0;
    Node* target_ = nullptr;   // the node owns the action, not the other way round
    Action* owner_ = nullptr;  // the enclosing sequence, spawn, repeat or easing
    bool cancelled_ = false;
    int tag_ = -1;
};

// Seconds within which two times count as equal (frames are 1/60 s).
constexpr double kTimeEpsilon = 1e-7;

inline double Action::laneTime(const ActionLane& lane, double dt) const {
    // A lane is the action's from where it was found: an action restarted since is off it.
    if (elapsed_ != lane.elapsed) return -1;
    double e = lane.elapsed + dt;
    if (!(e < lane.until)) return -1;
    for (int i = 0; i < lane.offsets; ++i) e = std::max(0.0, e - lane.offset[i]);
    return e;
}

inline bool Action::stepInLane(ActionLane& lane, double dt) {
    const double e = laneTime(lane, dt);
    if (!(e >= 0)) return false;
    elapsed_ = lane.elapsed += dt;
    lane.leaf->apply(e);
    return true;
}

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
