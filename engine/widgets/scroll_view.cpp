/*
 * Scrolls a container node, `inner_`, inside a clipped view by moving its position along one axis.
 * Touches reach `press`, `drag` and `lift` either from the view's own listener or through the
 * `childTouch` calls, and `touchId_` keeps one finger in charge until it lifts. `lift` turns the
 * recent samples into a speed and hands over to `update`, which glides, brakes and springs back to
 * an end, then unschedules itself. A timed scroll shares `update` but takes precedence there over
 * the glide.
 */
#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/widgets.h"

namespace engine {
namespace {

// A finger must travel this far along the axis (view units) before the view scrolls; a shorter
// wobble is still a tap on the item under it.
constexpr float kDragThreshold = 10;
// Release speed is measured over the last moments of the drag.
constexpr double kVelocityWindow = 0.1;
constexpr float kMaxSpeed = 5000;  // units per second
constexpr float kFriction = 4;     // glide slows by e per quarter second
// Takes the place of kFriction past an end. At 60 frames a second it leaves about 61% of the speed
// after each frame, against about 94% inside the range.
constexpr float kBrakePastEnd = 30;
constexpr float kSpring = 12;  // spring-back rate past an end
// Exponential decay never reaches zero by itself, so a speed below this counts as stopped and lets
// the spring or the rest state take over.
constexpr float kStopSpeed = 10;
constexpr float kSnap = 0.5f;
constexpr float kResistance = 0.5f;  // past an end a drag moves the items half as far
constexpr float kBarThickness = 4;

double now() {
    return Engine::exists() ? Engine::current().director().time() : 0;
}

}  // namespace

RefPtr<ScrollView> ScrollView::create() {
    return make<ScrollView>();
}

ScrollView::ScrollView() {
    setAnchorPoint({0, 0});
    inner_ = Node::create();
    inner_->setAnchorPoint({0, 0});
    addChild(inner_);

    RefPtr<TouchListener> l = TouchListener::create();
    l->swallow = true;
    l->onBegan = [this](const Touch& t) {
        if (!touchEnabled_) return false;
        // A hidden ancestor hides the view too, so the whole parent chain has to be visible before
        // a touch is taken.
        for (const Node* n = this; n; n = n->parent())
            if (!n->isVisible()) return false;
        if (!viewRect().contains(t.location)) return false;
        if (touchId_ < 0) press(t);
        return true;  // a second finger in the view is taken and ignored
    };
    l->onMoved = [this](const Touch& t) {
        if (t.id == touchId_) drag(t);
    };
    l->onEnded = [this](const Touch& t) {
        if (t.id == touchId_) lift(t);
    };
    l->onCancelled = l->onEnded;
    addTouchListener(l);
}

void ScrollView::setContentSize(Size s) {
    Node::setContentSize(s);
    if (inner_) fitInner();
}

void ScrollView::setDirection(Direction d) {
    change(direction_, d);
    fitInner();
}

void ScrollView::setInnerContainerSize(Size s) {
    // The requested size is kept apart from the fitted one. With 300 wanted in a view 500 high the
    // container is 500, yet it can return to 300 if the view later shrinks to 200.
    innerWanted_ = s;
    fitInner();
}

void ScrollView::fitInner() {
    const Size view = contentSize();
    // The container is never smaller than the view, so `minPos` is never above zero. A view 400
    // high with 1000 wanted starts at y = -600, which puts the two top edges together.
    inner_->setContentSize(
        {std::max(innerWanted_.width, view.width), std::max(innerWanted_.height, view.height)});
    // Start at the top-left corner: the left end, or the top of a vertical list.
    jumpTo({0, view.height - inner_->contentSize().height});
}

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (!on && touchId_ >= 0) {
        touchId_ = -1;
        dragging_ = false;
        // The drag ends without a glide, since `press` zeroed the speed, but `update` must still
        // run to spring back a container left past an end.
        settling_ = true;
        scheduleUpdate();
    }
}

float ScrollView::minPos() const {
    const Size view = contentSize(), inner = inner_->contentSize();
    return direction_ == Direction::Horizontal ? view.width - inner.width
                                               : view.height - inner.height;
}

void ScrollView::setScrollPos(float p) {
    Vec2 v = inner_->position();
    axis(v) = p;
    inner_->setPosition(v);
}

// ---- ends ----

void ScrollView::stopMotion() {
    // The update stays scheduled; its next call finds both flags clear and unschedules itself.
    autoScroll_ = false;
    settling_ = false;
    velocity_ = 0;
}

void ScrollView::jumpTo(Vec2 p) {
    stopMotion();
    inner_->setPosition(p);
}

void ScrollView::scrollTo(Vec2 p, float seconds) {
    // Written as a negation so that NaN jumps too, along with zero and negative times; `update`
    // divides by the duration.
    if (!(seconds > 0)) return jumpTo(p);
    stopMotion();
    autoScroll_ = true;
    autoFrom_ = inner_->position();
    autoTo_ = p;
    autoDuration_ = seconds;
    autoElapsed_ = 0;
    // Like a timed action, the scroll counts from the next frame.
    autoFrame_ = Engine::exists() ? Engine::current().director().frame() : 0;
    scheduleUpdate();
}

void ScrollView::jumpToLeft() {
    jumpTo({0, inner_->position().y});
}
void ScrollView::jumpToRight() {
    jumpTo({contentSize().width - inner_->contentSize().width, inner_->position().y});
}
void ScrollView::jumpToTop() {
    jumpTo({inner_->position().x, contentSize().height - inner_->contentSize().height});
}
void ScrollView::jumpToBottom() {
    jumpTo({inner_->position().x, 0});
}
void ScrollView::scrollToLeft(float seconds) {
    scrollTo({0, inner_->position().y}, seconds);
}
void ScrollView::scrollToRight(float seconds) {
    scrollTo({contentSize().width - inner_->contentSize().width, inner_->position().y}, seconds);
}
void ScrollView::scrollToTop(float seconds) {
    scrollTo({inner_->position().x, contentSize().height - inner_->contentSize().height}, seconds);
}
void ScrollView::scrollToBottom(float seconds) {
    scrollTo({inner_->position().x, 0}, seconds);
}

bool ScrollView::isMoving() const {
    return touchId_ >= 0 || autoScroll_ || settling_;
}

// ---- the drag ----

float ScrollView::touchAxis(const Touch& t) const {
    // Measured in the view's space and not the container's, because the container moves under the
    // finger and would distort the next delta.
    return axisOf(convertToNodeSpace(t.location));
}

void ScrollView::press(const Touch& t) {
    stopMotion();  // a finger on the view holds it
    touchId_ = t.id;
    dragging_ = false;
    startTouch_ = lastTouch_ = touchAxis(t);
    samples_.clear();
    samples_.push_back({now(), scrollPos()});
}

bool ScrollView::drag(const Touch& t) {
    const float cur = touchAxis(t);
    float delta;
    if (!dragging_) {
        if (std::fabs(cur - startTouch_) <= kDragThreshold) return false;
        dragging_ = true;
        // The move that crosses the threshold applies the whole distance since the press, so the
        // items catch up with the finger.
        delta = cur - startTouch_;
    } else {
        delta = cur - lastTouch_;
    }
    lastTouch_ = cur;

    const float pos = scrollPos();
    float next = pos + delta;
    if (!bounce_) {
        next = clampPos(next);
    } else if (next > maxPos() && delta > 0) {
        // Only the part of the move beyond the end is halved. With the end at 0, a move of 30 from
        // -10 spends 10 reaching it and 20 at half rate, giving 10. A move back inward keeps its
        // full rate.
        const float inside = std::max(0.0f, maxPos() - pos);
        next = pos + inside + (delta - inside) * kResistance;
    } else if (next < minPos() && delta < 0) {
        const float inside = std::min(0.0f, minPos() - pos);
        next = pos + inside + (delta - inside) * kResistance;
    }
    setScrollPos(next);

    const double t0 = now();
    samples_.push_back({t0, next});
    // Twice the window is kept so that `lift` can still find a sample from before the window when
    // those inside it share one time.
    std::erase_if(samples_, [&](const Sample& s) { return t0 - s.time > 2 * kVelocityWindow; });
    return true;
}

bool ScrollView::lift(const Touch& t) {
    drag(t);  // the lift point counts as the drag's last move
    touchId_ = -1;
    velocity_ = 0;
    const double t0 = now();
    if (dragging_ && !samples_.empty()) {
        // The oldest sample in the window; if they all share one frame, the one before it.
        std::size_t i = samples_.size() - 1;
        while (i > 0 && t0 - samples_[i - 1].time <= kVelocityWindow) --i;
        if (i > 0 && samples_[i].time == samples_.back().time) --i;
        const double span = samples_.back().time - samples_[i].time;
        // A finger that rests for more than 0.2 s before lifting leaves just the lift sample, so
        // the span is zero and no glide starts. Otherwise 40 units in 0.08 s give 500 units per
        // second.
        if (span > 0) {
            const double v = (samples_.back().pos - samples_[i].pos) / span;
            velocity_ = static_cast<float>(std::clamp<double>(v, -kMaxSpeed, kMaxSpeed));
        }
    }
    const bool scrolled = dragging_;
    dragging_ = false;
    samples_.clear();
    // Set even after a plain tap, because the press may have halted a spring-back midway and the
    // container still has to return.
    settling_ = true;
    scheduleUpdate();
    return scrolled;
}

void ScrollView::childTouchBegan(const Touch& t) {
    if (touchEnabled_ && touchId_ < 0) press(t);
}

// True once the touch has become a scroll, which lets the caller tell it from a tap; the same
// holds for `childTouchEnded`.
bool ScrollView::childTouchMoved(const Touch& t) {
    return t.id == touchId_ && drag(t);
}

bool ScrollView::childTouchEnded(const Touch& t) {
    return t.id == touchId_ && lift(t);
}

// ---- frame ----

void ScrollView::update(float dt) {
    if (autoScroll_) {
        if (Engine::exists() && Engine::current().director().frame() == autoFrame_) return;
        autoElapsed_ += dt;
        const double f = autoElapsed_ / autoDuration_;
        // The tolerance lets a last frame that rounding leaves just short of 1 land exactly on the
        // target.
        if (f + kTimeEpsilon >= 1) {
            inner_->setPosition(autoTo_);
            autoScroll_ = false;
        } else {
            const float k = static_cast<float>(f);
            inner_->setPosition(autoFrom_ + (autoTo_ - autoFrom_) * k);
        }
        return;
    }
    if (!settling_ || touchId_ >= 0) {
        settling_ = false;
        unscheduleUpdate();
        return;
    }

    float pos = scrollPos();
    if (velocity_ != 0) {
        pos += velocity_ * dt;
        if (!bounce_ && clampPos(pos) != pos) {
            pos = clampPos(pos);
            velocity_ = 0;
        }
        const bool pastEnd = pos > maxPos() || pos < minPos();
        if (pastEnd) {
            // Speed pointing further out is braked; speed pointing back in is dropped, and the
            // spring alone brings the container home.
            const bool outward = (pos > maxPos()) == (velocity_ > 0);
            velocity_ = outward ? velocity_ * std::exp(-kBrakePastEnd * dt) : 0;
        } else {
            velocity_ *= std::exp(-kFriction * dt);
        }
        if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
    }
    if (velocity_ == 0) {
        const float end = clampPos(pos);
        if (end != pos) {
            // The exponential makes the return independent of the frame rate. From 20 units past
            // the end, a frame of 1/60 s leaves about 16.4, and under kSnap it lands on the end
            // exactly.
            pos = end + (pos - end) * std::exp(-kSpring * dt);
            if (std::fabs(pos - end) < kSnap) pos = end;
        } else {
            settling_ = false;
            unscheduleUpdate();
        }
    }
    setScrollPos(pos);
}

// ---- drawing ----

void ScrollView::visit(Renderer& r, const Affine& parentWorld, float parentOpacity) {
    if (!isVisible()) return;
    const Affine world = parentWorld * nodeToParentTransform();
    const Size view = contentSize();
    r.pushClip(world.apply(Rect(0, 0, view.width, view.height)));
    // Children are drawn before the bar so that it lies over them, and both stay inside the clip.
    Node::visit(r, parentWorld, parentOpacity);

    const float length = direction_ == Direction::Horizontal ? view.width : view.height;
    const float innerLength = length - minPos();
    const float opacity = parentOpacity * (static_cast<float>(this->opacity()) / 255.0f);
    if (scrollBar_ && innerLength > length && opacity > 0) {
        // The bar is to the view as the view is to the container: 400 of 1000 gives a bar of 160.
        // The floor of 20 keeps it visible for very long content.
        const float bar = std::max(20.0f, length * length / innerLength);
        // How far the view has travelled from the container's left or bottom edge, 0..1.
        const float f = std::clamp((maxPos() - scrollPos()) / (maxPos() - minPos()), 0.0f, 1.0f);
        const float along = f * (length - bar);
        const Rect rect = direction_ == Direction::Horizontal
                              ? Rect(along, 2, bar, kBarThickness)
                              : Rect(view.width - 2 - kBarThickness, along, kBarThickness, bar);
        Quad q;
        q.pos[0] = world.apply(Vec2{rect.minX(), rect.minY()});
        q.pos[1] = world.apply(Vec2{rect.maxX(), rect.minY()});
        q.pos[2] = world.apply(Vec2{rect.minX(), rect.maxY()});
        q.pos[3] = world.apply(Vec2{rect.maxX(), rect.maxY()});
        q.color = {80, 80, 80, static_cast<std::uint8_t>(150 * opacity)};
        r.drawQuad(nullptr, q, BlendFunc{}, ColorMask{});
    }
    r.popClip();
}

void ScrollView::onExit() {
    // A touch id kept after leaving the scene would make later fingers be ignored if the end of
    // that touch never arrived.
    touchId_ = -1;
    dragging_ = false;
    Node::onExit();
}

}  // namespace engine
