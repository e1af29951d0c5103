#pragma once
// The scene graph's node: transform, opacity, visibility, z-order, children, and the timed
// actions, timers and listeners that belong to it and go with it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Renderer;
class TouchListener;
class KeyListener;
class Director;

class Node : public Ref {
  public:
    static RefPtr<Node> create();
    Node();
    ~Node() override;

    // What `dump` calls the node: "Node", "Sprite", "Layer", ...
    virtual std::string_view typeName() const { return "Node"; }
    // The game's class name of a scene layer ("BajuBand"); typeName() elsewhere.
    virtual std::string_view className() const { return typeName(); }

    // ---- tree ----
    // The parent owns its children. Equal z-orders draw in the order they were added.
    void addChild(const RefPtr<Node>& child);
    void addChild(const RefPtr<Node>& child, int z);
    void addChild(const RefPtr<Node>& child, int z, int tag);
    // With clean-up the node's actions and timers stop for good.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* parent() const { return parent_; }
    const std::vector<RefPtr<Node>>& children() const { return children_; }
    // Children sorted by z-order, then arrival: the drawing order.
    const std::vector<RefPtr<Node>>& sortedChildren();
    // First child with the tag, in arrival order.
    Node* getChildByTag(int tag) const;

    // ---- geometry ----
    // Every setter that changes what is drawn tells the director (see damage()); setting the
    // value a node already has changes nothing.
    void setPosition(Vec2 p) { change(position_, p); }
    void setPosition(float x, float y) { change(position_, Vec2{x, y}); }
    Vec2 position() const { return position_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        change(scaleX_, sx);
        change(scaleY_, sy);
    }
    void setScaleX(float s) { change(scaleX_, s); }
    void setScaleY(float s) { change(scaleY_, s); }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Degrees, clockwise.
    void setRotation(float degrees) { change(rotation_, degrees); }
    float rotation() const { return rotation_; }
    // (0, 0) bottom left, (1, 1) top right of the content.
    void setAnchorPoint(Vec2 a) { change(anchor_, a); }
    Vec2 anchorPoint() const { return anchor_; }
    // When set, the position is the content's bottom-left corner (layers and scenes), while
    // scale and rotation still turn about the anchor.
    void setIgnoreAnchorPointForPosition(bool v) { change(ignoreAnchor_, v); }
    virtual void setContentSize(Size s) { change(contentSize_, s); }
    Size contentSize() const { return contentSize_; }
    void setFlippedX(bool v) { change(flipX_, v); }
    void setFlippedY(bool v) { change(flipY_, v); }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The content rectangle in the parent's space; hidden nodes have one too.
    Rect boundingBox() const;
    // The content rectangle in world space, as an axis-aligned box.
    Rect worldBoundingBox() const;

    // ---- look ----
    // 0..255, read back exactly as set (the game keeps state in it).
    void setOpacity(std::uint8_t o) { change(opacity_, o); }
    std::uint8_t opacity() const { return opacity_; }
    void setVisible(bool v) { change(visible_, v); }
    bool isVisible() const { return visible_; }
    void setLocalZOrder(int z);
    int localZOrder() const { return z_; }
    void setTag(int t) { tag_ = t; }
    int tag() const { return tag_; }

    // ---- actions ----
    // Runs an action on this node. Instant steps at its head happen at once; timed ones
    // count from the next frame. Paused while the node is not running.
    Action* runAction(const RefPtr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t numberOfRunningActions() const;
    // An action with an end is still running on this node: it has not come to rest yet.
    bool hasEndingActions() const;

    // ---- timers ----
    using TimerFn = std::function<void(float)>;
    // One-shot timer after `delay` seconds; a timer with the same key is replaced.
    void scheduleOnce(TimerFn fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame while running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // ---- input ----
    // Listeners at scene-graph priority: the node drawn on top is asked first.
    void addTouchListener(const RefPtr<TouchListener>& l);
    void addKeyListener(const RefPtr<KeyListener>& l);
    const std::vector<RefPtr<TouchListener>>& touchListeners() const { return touch_; }
    const std::vector<RefPtr<KeyListener>>& keyListeners() const { return keys_; }

    // ---- lifecycle ----
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree for good.
    virtual void cleanup();

    // ---- drawing ----
    virtual void visit(Renderer& r, const Affine& parentWorld, float parentOpacity);
    // Its children are seen only inside its own world box (a scroll view's).
    virtual bool clipsChildren() const { return false; }
    virtual void draw(Renderer& r, const Affine& world, float opacity);

    // Called by the director once per frame for running nodes with work.
    void stepFrame(float dt, std::uint64_t frame);

  protected:
    // Tells the current engine's director that the next frame must be drawn
    // (Director::needsDraw): what this node shows has changed.
    static void damage() {
        if (Director* d = currentDirector()) d->damage();
    }
    template <typename T>
    static void change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        damage();
    }

  private:
    friend class Director;
    bool hasWork() const { return updateScheduled_ || liveActions_ > 0 || liveTimers_ > 0; }
    void registerIfWorking();
    void insertChild(const RefPtr<Node>& child, int z);

    struct Timer {
        std::string key;
        TimerFn fn;
        double delay;
        double elapsed = 0;
        std::uint64_t addedFrame;
        bool dead = false;
    };
    struct RunningAction {
        RefPtr<Action> action;
        std::uint64_t addedFrame;
        bool dead = false;
        ActionLane lane;  // found after each full step
    };

    // The frame step when it can only move pure tweens along their lanes, so that no node,
    // action or timer can come or go; false, with nothing done, when it needs stepFrame.
    bool stepQuietly(float dt, std::uint64_t frame);
    // Asks for the node's list of actions ahead of its turn (see Director::step).
    void prefetchActions() const { __builtin_prefetch(actions_.data()); }
    bool stepQuietlyInGeneral(float dt, std::uint64_t frame);
    void stepTimers(float dt, std::uint64_t frame);
    void markDead(RunningAction& a);
    void markDead(Timer& t);

    // What the frame step reads comes first, next to the reference count, so a frame touches
    // few cache lines of each node.
    bool running_ = false;
    bool updateScheduled_ = false;
    std::int64_t registryIndex_ = -1;
    std::vector<RunningAction> actions_;
    std::vector<Timer> timers_;
    // Entries not marked dead, so the frame step asks for work without walking the lists.
    std::uint32_t liveActions_ = 0;
    std::uint32_t liveTimers_ = 0;

    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Vec2 anchor_{0.5f, 0.5f};
    bool ignoreAnchor_ = false;
    Size contentSize_;
    bool flipX_ = false, flipY_ = false;
    std::uint8_t opacity_ = 255;
    bool visible_ = true;
    int z_ = 0;
    int tag_ = -1;
    std::uint64_t arrival_ = 0;

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    std::vector<RefPtr<Node>> sorted_;
    // Drawing orders replaced while this node was being drawn: the drawing goes on over the
    // old one, which keeps its nodes alive until the outermost visit ends.
    std::vector<std::vector<RefPtr<Node>>> staleSorted_;
    int visiting_ = 0;
    bool sortDirty_ = true;
    std::uint64_t nextArrival_ = 0;

    std::vector<RefPtr<TouchListener>> touch_;
    std::vector<RefPtr<KeyListener>> keys_;
};

// Most nodes at work have one action, moving along its lane, and nothing else to do.
inline bool Node::stepQuietly(float dt, std::uint64_t frame) {
    if (running_ && !updateScheduled_ && timers_.empty() && actions_.size() == 1 &&
        liveActions_ == 1) {
        RunningAction& only = actions_.front();
        return only.addedFrame == frame ||
               (only.lane.leaf && only.action->stepInLane(only.lane, dt));
    }
    return stepQuietlyInGeneral(dt, frame);
}

}  // namespace engine
