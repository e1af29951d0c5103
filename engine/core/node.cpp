/*
 * Keeps the scene tree and, for each node, its placement, actions, timers and listeners. Entering
 * marks a subtree as running and puts the nodes that have work in the director's registry, which
 * steps them every frame; leaving takes them out again. Callbacks may change almost anything in
 * mid-step, so finished actions and timers are only marked dead and are erased once the loop over
 * them is over. Parents hold counted references to their children, while a child merely points
 * back. Drawing and input walk a sorted copy of the children, rebuilt when it is next asked for
 * after a change.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/renderer.h"

namespace engine {

RefPtr<Node> Node::create() {
    return make<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A child someone else still holds outlives this node and must not point back to it.
    for (auto& c : children_) c->parent_ = nullptr;
    // The registry holds bare pointers, so a slot left filled would have the next step touch a
    // dead node.
    if (registryIndex_ >= 0 && Engine::exists()) Engine::current().director().unregisterNode(this);
}

// ---- tree ----

void Node::addChild(const RefPtr<Node>& child) {
    insertChild(child, child->z_);
}
void Node::addChild(const RefPtr<Node>& child, int z) {
    insertChild(child, z);
}
void Node::addChild(const RefPtr<Node>& child, int z, int tag) {
    child->tag_ = tag;
    insertChild(child, z);
}

void Node::insertChild(const RefPtr<Node>& child, int z) {
    // A child that already has a parent stays where it is; it has to be removed there first.
    if (!child || child->parent_) return;
    child->z_ = z;
    child->arrival_ = nextArrival_++;
    child->parent_ = this;
    children_.push_back(child);
    sortDirty_ = true;
    damage();
    // Last, because onEnter may change the tree and needs the links in place.
    if (running_) child->onEnter();
}

void Node::removeFromParent(bool cleanup) {
    // The parent's reference may be the last one, so this node can be gone when the call returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

// Without cleanup the node keeps its actions and timers and takes them up again when it is added
// to a running parent.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    RefPtr<Node> keep = *it;  // alive until we are done with it
    if (keep->running_) keep->onExit();
    if (cleanup) keep->cleanup();
    keep->parent_ = nullptr;
    // Searched again, as onExit and cleanup may have changed the list and made the first iterator
    // invalid.
    children_.erase(std::find(children_.begin(), children_.end(), keep));
    sortDirty_ = true;
    damage();
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<RefPtr<Node>> old;
    // The list is emptied before any callback runs, so children added by an onExit land in the new
    // list and stay.
    old.swap(children_);
    sortDirty_ = true;
    if (!old.empty()) damage();
    for (auto& c : old) {
        if (c->running_) c->onExit();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
}

const std::vector<RefPtr<Node>>& Node::sortedChildren() {
    if (sortDirty_) {
        // A visit under way walks bare pointers into sorted_. Moving the vector aside keeps its
        // storage where it is; the assignment below would overwrite or free it.
        if (visiting_ > 0) staleSorted_.push_back(std::move(sorted_));
        sorted_ = children_;
        // Lowest z first, ties in order of adding: children added with z 0, -1, 0 come out as
        // second, first, third.
        std::stable_sort(sorted_.begin(), sorted_.end(),
                         [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
                             if (a->z_ != b->z_) return a->z_ < b->z_;
                             return a->arrival_ < b->arrival_;
                         });
        sortDirty_ = false;
    }
    return sorted_;
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z_ == z) return;
    z_ = z;
    if (parent_) parent_->sortDirty_ = true;
    damage();
}

// ---- geometry ----

Affine Node::nodeToParentTransform() const {
    // Read the product from right to left: anchor to the origin, scale, rotate, move into place.
    // With size 100 x 40, anchor (0.5, 0.5), scale 2 and position (200, 100), the local origin
    // goes to (-50, -20), (-100, -40) and then (100, 60). With ignoreAnchor_, position_ places the
    // unscaled box's origin corner, yet scaling and turning still go about the anchor.
    const Vec2 a{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    const Vec2 p = ignoreAnchor_ ? position_ + a : position_;
    Affine t = Affine::translation(p.x, p.y);
    if (rotation_ != 0) t = t * Affine::rotation(rotation_);
    return t * Affine::scaling(scaleX_, scaleY_) * Affine::translation(-a.x, -a.y);
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return worldToNodeTransform().apply(world);
}
Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- actions ----

Action* Node::runAction(const RefPtr<Action>& action) {
    if (!action) return nullptr;
    const std::uint64_t frame = Engine::exists() ? Engine::current().director().frame() : 0;
    action->start(this);
    // The frame stamp keeps stepFrame from advancing an action in the frame that started it; its
    // first dt comes with the next one.
    actions_.push_back({action, frame, false, {}});
    ++liveActions_;
    // Advancing by zero runs leading instant steps at once. On a node that is not running the
    // action just waits.
    if (running_ && action->advance(0)) {
        // All instant: done already, unless its own steps stopped or replaced it.
        for (auto& a : actions_)
            if (a.action == action) markDead(a);
    }
    registerIfWorking();
    return action.get();
}

void Node::markDead(RunningAction& a) {
    // Marking twice must not lower the count twice: live counts below the list sizes are what
    // trigger the erasing.
    if (a.dead) return;
    a.dead = true;
    --liveActions_;
}

void Node::markDead(Timer& t) {
    if (t.dead) return;
    t.dead = true;
    --liveTimers_;
}

void Node::stopAllActions() {
    for (auto& a : actions_) {
        a.action->cancel();
        markDead(a);
    }
}

void Node::stopAction(Action* action) {
    for (auto& a : actions_)
        if (a.action.get() == action) {
            a.action->cancel();
            markDead(a);
        }
}

std::size_t Node::numberOfRunningActions() const {
    return static_cast<std::size_t>(std::count_if(actions_.begin(), actions_.end(),
                                                  [](const RunningAction& a) { return !a.dead; }));
}

bool Node::hasEndingActions() const {
    return std::any_of(actions_.begin(), actions_.end(),
                       [](const RunningAction& a) { return !a.dead && !a.action->looping(); });
}

// ---- timers ----

void Node::scheduleOnce(TimerFn fn, float delay, const std::string& key) {
    // One live timer per key: scheduling again starts the delay afresh.
    unschedule(key);
    const std::uint64_t frame = Engine::exists() ? Engine::current().director().frame() : 0;
    timers_.push_back({key, std::move(fn), static_cast<double>(delay), 0, frame});
    ++liveTimers_;
    registerIfWorking();
}

void Node::unschedule(const std::string& key) {
    for (auto& t : timers_)
        if (t.key == key) markDead(t);
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.dead && t.key == key; });
}

void Node::scheduleUpdate() {
    updateScheduled_ = true;
    registerIfWorking();
}

void Node::unscheduleUpdate() {
    // The node stays registered until the director's next step finds it without work and lets it
    // go.
    updateScheduled_ = false;
}

void Node::update(float) {}

// ---- input ----

void Node::addTouchListener(const RefPtr<TouchListener>& l) {
    touch_.push_back(l);
}
void Node::addKeyListener(const RefPtr<KeyListener>& l) {
    keys_.push_back(l);
}

// ---- lifecycle ----

void Node::registerIfWorking() {
    if (running_ && registryIndex_ < 0 && hasWork() && Engine::exists())
        Engine::current().director().registerNode(this);
}

void Node::onEnter() {
    // Set before the children are entered: a child added by one of their onEnter calls then enters
    // through insertChild, and the check below keeps any child from entering twice.
    running_ = true;
    registerIfWorking();
    // Copy: a child's onEnter may change the list.
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    // Also ends a stepFrame or stepTimers loop in progress on this node, since both test it at
    // each turn.
    running_ = false;
    if (registryIndex_ >= 0 && Engine::exists()) Engine::current().director().unregisterNode(this);
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids)
        if (c->running_) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    // Drop the closures now: they may hold references that would keep the tree alive.
    actions_.clear();
    timers_.clear();
    // Clearing the lists bypasses markDead, so the counts are reset by hand.
    liveActions_ = liveTimers_ = 0;
    updateScheduled_ = false;
    touch_.clear();
    keys_.clear();
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids) c->cleanup();
}

void Node::stepFrame(float dt, std::uint64_t frame) {
    // Walked by index, as an action's steps may add entries and move the vector; those added now
    // carry this frame's stamp and are skipped.
    for (std::size_t i = 0; i < actions_.size() && running_; ++i) {
        RunningAction& entry = actions_[i];
        if (entry.dead || entry.addedFrame == frame) continue;
        if (entry.lane.leaf && entry.action->stepInLane(entry.lane, dt)) continue;
        RefPtr<Action> a = entry.action;  // its steps may stop it or run others
        const bool done = a->advance(dt);
        // The reference taken above may dangle after advance, so the entry is fetched again and
        // checked to be the same action.
        if (i < actions_.size() && actions_[i].action == a) {
            if (done)
                markDead(actions_[i]);
            else
                a->findLane(actions_[i].lane);
        }
    }
    if (liveActions_ < actions_.size())
        std::erase_if(actions_, [](const RunningAction& a) { return a.dead; });

    // Tested again because an action may have taken the node out of the scene.
    if (updateScheduled_ && running_) update(dt);
    if (!timers_.empty()) stepTimers(dt, frame);
}

// Returning false means nothing has moved: the director then gives the node its full step in the
// same frame, and a partial move would count dt twice.
bool Node::stepQuietlyInGeneral(float dt, std::uint64_t frame) {
    if (!hasWork()) return false;  // the full step lets it go
    if (!running_) return true;
    // Updates and timers can run arbitrary code, and dead entries need erasing; both are left to
    // stepFrame.
    if (updateScheduled_ || !timers_.empty() || liveActions_ != actions_.size()) return false;
    // Every action moves along its lane, or none does.
    for (const RunningAction& a : actions_)
        if (a.addedFrame != frame && !(a.lane.leaf && a.action->laneTime(a.lane, dt) >= 0))
            return false;
    for (RunningAction& a : actions_)
        if (a.addedFrame != frame) a.action->stepInLane(a.lane, dt);
    return true;
}

void Node::stepTimers(float dt, std::uint64_t frame) {
    for (std::size_t i = 0; i < timers_.size() && running_; ++i) {
        Timer& t = timers_[i];
        if (t.dead || t.addedFrame == frame) continue;
        t.elapsed += dt;
        // The tolerance lets a sum that rounding left a hair short fire now and not a frame late.
        if (t.elapsed + kTimeEpsilon >= t.delay) {
            // Marked before the call, so a callback that schedules the same key again adds a fresh
            // timer and the count drops only once.
            markDead(t);
            TimerFn fn = t.fn;  // the call may add timers and move the vector
            // Passes the time really elapsed: a delay of 0.5 with steps of 0.2 fires on the third
            // step with about 0.6.
            fn(static_cast<float>(timers_[i].elapsed));
        }
    }
    if (liveTimers_ < timers_.size()) std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

// ---- drawing ----

void Node::visit(Renderer& r, const Affine& parentWorld, float parentOpacity) {
    if (!visible_) return;
    const Affine world = parentWorld * nodeToParentTransform();
    // Opacity multiplies down the tree: 51 of 255 under a parent at 0.5 draws at 0.1.
    const float opacity = parentOpacity * (static_cast<float>(opacity_) / 255.0f);
    // Drawing must not see the list change: the order is walked as it was at the start (see
    // staleSorted_), holding every child in it.
    const std::vector<RefPtr<Node>>& kids = sortedChildren();
    const RefPtr<Node>* order = kids.data();
    const std::size_t count = kids.size();
    ++visiting_;
    std::size_t i = 0;
    // Children with negative z lie behind the node's own drawing, the others in front.
    for (; i < count && order[i]->z_ < 0; ++i) order[i]->visit(r, world, opacity);
    draw(r, world, opacity);
    for (; i < count; ++i) order[i]->visit(r, world, opacity);
    // Visits of one node can nest, and only the outermost may drop the old orders, since the
    // others may still be walking them.
    if (--visiting_ == 0 && !staleSorted_.empty()) staleSorted_.clear();
}

void Node::draw(Renderer&, const Affine&, float) {}

}  // namespace engine
