/*
 * Runs actions and the composites made from them. Action::advance keeps the clock and calls apply
 * with the time into the action; composites turn that into each part's own time and call its apply
 * directly. Parts are started by their composite, and a part that finishes gets its exact
 * duration, so tweens see t = 1. Callbacks may cancel the tree in the middle of this, so
 * composites check cancelled() before they go on. Lanes describe for how long the same single
 * tween stays the one to step, with the offsets that lead to its time.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "actions_internal.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {
namespace {
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
}

// ---- base ----

void Action::start(Node* target) {
    target_ = target;
    elapsed_ = 0;
}

bool Action::advance(double dt) {
    elapsed_ += dt;
    // Within kTimeEpsilon of the end the time snaps to the duration itself, so t comes out as
    // exactly 1 and end values are written without rounding.
    const double e = elapsed_ + kTimeEpsilon >= duration_ ? duration_ : elapsed_;
    apply(e);
    return e >= duration_;
}

bool Action::extendLane(LaneDraft& lane) {
    // An action that is not pure ends the search, and the whole tree then gets no lane.
    if (!pure()) return false;
    lane.leaf = this;
    return true;
}

void Action::findLane(ActionLane& lane) {
    LaneDraft draft;
    // advance keeps the time as it is while it stays short of the end.
    draft.add({duration_, kNoLimit, 0, false});
    settleLane(draft, lane);
}

namespace {

// Repeats the comparisons and subtractions of the fast paths in Sequence::apply and Repeat::apply,
// outermost first. The two must stay in step, or a lane would outlast the part it names.
bool insideLane(const LaneDraft& d, double time) {
    double e = time;
    for (int i = 0; i < d.levels; ++i) {
        const LaneDraft::Window& w = d.window[i];
        if (!(e + kTimeEpsilon < w.end && e < w.limit)) return false;
        if (w.shifts) e = std::max(0.0, e - w.start);
    }
    return true;
}

// Times of 0 and up, in order, as whole numbers, so the lane's end can be found exactly.
std::uint64_t bitsOf(double t) {
    std::uint64_t b;
    // For doubles of 0 and up, IEEE 754 bits sort like the numbers, and adding 1 gives the next
    // representable time.
    std::memcpy(&b, &t, sizeof b);
    return b;
}
double timeOf(std::uint64_t b) {
    double t;
    std::memcpy(&t, &b, sizeof t);
    return t;
}

// The first time after `now` that falls outside the lane's windows, or a negative one. Every
// window only narrows as time goes on, so the lane is all the times below that one: it is
// found from where the sums put it, a few steps either way.
double laneEnd(const LaneDraft& d, double now) {
    // Written this way round to turn away NaN as well as negative times, whose bits would not
    // sort.
    if (!(now >= 0)) return -1;
    double guess = kNoLimit, shift = 0;
    for (int i = 0; i < d.levels; ++i) {
        const LaneDraft::Window& w = d.window[i];
        // Each window is on its own level's time, so the starts of the levels above are added
        // back. A cycle starting at 10 with a step ending at 2 inside it puts the end just under
        // 12.
        guess = std::min(guess, std::min(w.end - kTimeEpsilon, w.limit) + shift);
        if (w.shifts) shift += w.start;
    }
    if (!std::isfinite(guess)) return -1;
    // Just below the sums' time the lane usually still holds, and at it has usually ended.
    std::uint64_t in = bitsOf(now), out = 0;  // a time inside, and one outside once found
    const std::uint64_t below = guess > now ? bitsOf(guess) - 1 : in;
    if (below > in && insideLane(d, timeOf(below))) {
        in = below;
    } else if (below > in) {
        out = below;
        std::uint64_t step = 1;
        // Steps back by 1, 2, 4 and so on representable values, until a time inside the lane turns
        // up or now is too close.
        while (out - in > step && !insideLane(d, timeOf(out - step))) {
            out -= step;
            step *= 2;
        }
        // If room is left, the loop stopped on a time inside the lane; otherwise now is the last
        // candidate to try.
        if (out - in > step)
            in = out - step;
        else if (!insideLane(d, now))
            return -1;
    } else if (!insideLane(d, now)) {
        return -1;
    }
    // Runs only when no outside time is known yet, searching upwards with doubling steps. It gives
    // up with no lane once a step passes 2^40 values.
    for (std::uint64_t step = 1; !out; step *= 2) {
        if (step > (std::uint64_t{1} << 40)) return -1;
        if (insideLane(d, timeOf(in + step)))
            in += step;
        else
            out = in + step;
    }
    // in stays inside and out stays outside, so when they are neighbours out is the first time
    // past the lane.
    while (out - in > 1) {
        const std::uint64_t mid = in + (out - in) / 2;
        (insideLane(d, timeOf(mid)) ? in : out) = mid;
    }
    return timeOf(out);
}

}  // namespace

void Action::settleLane(LaneDraft& draft, ActionLane& lane) {
    // The leaf is set again only as the last step, so each early return leaves the lane marked as
    // absent.
    lane.leaf = nullptr;
    if (!extendLane(draft)) return;
    const double end = laneEnd(draft, elapsed_);
    if (end < 0) return;
    lane.until = end;
    lane.elapsed = elapsed_;
    lane.offsets = 0;
    for (int i = 0; i < draft.levels; ++i)
        if (draft.window[i].shifts) lane.offset[lane.offsets++] = draft.window[i].start;
    lane.leaf = draft.leaf;
}

// Climbs the owner links, so cancelling an outer action also counts for the parts inside it.
bool Action::cancelled() const {
    for (const Action* a = this; a; a = a->owner_)
        if (a->cancelled_) return true;
    return false;
}

namespace {

// Fires once, when its turn comes.
class Instant : public Action {
  public:
    explicit Instant(std::function<void(Node*)> fn) : Action(0), fn_(std::move(fn)) {}
    void start(Node* target) override {
        Action::start(target);
        fired_ = false;
    }
    void apply(double) override {
        if (fired_) return;
        // Set before the call, so a callback that leads back here does not fire a second time.
        // start clears it, which lets a repeated instant fire in each cycle.
        fired_ = true;
        fn_(target_);
    }

  private:
    std::function<void(Node*)> fn_;
    bool fired_ = false;
};

}  // namespace

// ---- composites ----

Composite::Composite(double duration, std::vector<RefPtr<Action>> parts)
    : Action(duration), parts_(std::move(parts)) {
    for (auto& p : parts_) p->owner_ = this;
}

namespace {
double sumDurations(const std::vector<RefPtr<Action>>& v) {
    double d = 0;
    for (auto& a : v) d += a->duration();
    return d;
}
double maxDuration(const std::vector<RefPtr<Action>>& v) {
    double d = 0;
    for (auto& a : v) d = std::max(d, a->duration());
    return d;
}
}  // namespace

Sequence::Sequence(const std::vector<RefPtr<Action>>& steps)
    : Composite(sumDurations(steps), steps) {
    // Steps of 1, 2 and 0.5 seconds get the starts 0, 1 and 3.
    double t = 0;
    for (auto& a : parts_) {
        starts_.push_back(t);
        t += a->duration();
    }
}

// The first step is not started here: applyAcross starts each step when its turn comes, so it
// reads the node as the steps before it left it.
void Sequence::start(Node* target) {
    Action::start(target);
    index_ = 0;
    current_ = nullptr;
}

void Sequence::apply(double e) {
    // Most frames fall inside the step under way.
    if (current_ && e < duration_ && e + kTimeEpsilon < currentEnd_)
        return current_->apply(std::max(0.0, e - currentStart_));
    applyAcross(e);
}

// One long frame may cross several steps. With steps of 1, 2 and 0.5 seconds, going from 0.5 to
// 3.2 finishes the first, starts and finishes the second, then starts the third and applies 0.2.
void Sequence::applyAcross(double e) {
    // At the full duration the remaining steps are all finished, even if rounding in the summed
    // starts puts an end slightly later.
    const bool all = e >= duration_;
    while (index_ < parts_.size()) {
        if (!current_) {
            current_ = parts_[index_].get();
            currentStart_ = starts_[index_];
            currentEnd_ = currentStart_ + current_->duration();
            current_->start(target_);
        }
        Action& a = *current_;
        const double start = currentStart_;
        const double end = currentEnd_;
        if (all || e + kTimeEpsilon >= end) {
            a.apply(a.duration());
            // The step's callback may have cancelled the tree, and then the next step must not
            // start.
            if (cancelled()) return;
            ++index_;
            current_ = nullptr;
            continue;
        }
        // A step may finish up to kTimeEpsilon early, which would give the next one a slightly
        // negative time.
        a.apply(std::max(0.0, e - start));
        return;
    }
}

// Mirrors the fast path in apply. Without a step under way there is no leaf to name, so there is
// no lane.
bool Sequence::extendLane(LaneDraft& lane) {
    return current_ && lane.add({currentEnd_, duration_, currentStart_, true}) &&
           extendLaneOf(*current_, lane);
}

bool Sequence::looping() const {
    return index_ < parts_.size() && parts_[index_]->looping();
}

Spawn::Spawn(const std::vector<RefPtr<Action>>& parts) : Composite(maxDuration(parts), parts) {}

void Spawn::start(Node* target) {
    Action::start(target);
    finished_.assign(parts_.size(), 0);
    for (auto& p : parts_) p->start(target);
}

void Spawn::apply(double e) {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        Action& a = *parts_[i];
        // Parts of 1 and 3 seconds at time 1.5: the first gets exactly 1 and is then left alone,
        // the second gets 1.5.
        const bool done = e + kTimeEpsilon >= a.duration() || e >= duration_;
        a.apply(done ? a.duration() : e);
        if (done) finished_[i] = 1;
        if (cancelled()) return;
    }
}

// True only if at least one part is unfinished and each unfinished part loops. Before start the
// flags are empty, so the parts count as unfinished.
bool Spawn::looping() const {
    bool any = false;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (i < finished_.size() && finished_[i]) continue;
        if (!parts_[i]->looping()) return false;
        any = true;
    }
    return any;
}

// A forever repeat has duration 0, so advance and findLane treat it separately instead of ending
// at once.
Repeat::Repeat(const RefPtr<Action>& inner, long long times)
    : Composite(times < 0 ? 0 : inner->duration() * static_cast<double>(times), {inner}),
      inner_(inner.get()),
      cycle_(inner->duration()),
      times_(times) {}

void Repeat::start(Node* target) {
    Action::start(target);
    completed_ = 0;
    inner_->start(target);
}

// Cycle bounds are multiplied out from the count rather than summed, so rounding does not pile up.
// With a cycle of 0.5 and 3 completed, time 1.7 gives the inner action 0.2.
void Repeat::apply(double e) {
    // Most frames fall inside the cycle under way.
    if (cycle_ > 0 && (times_ < 0 || completed_ < times_) &&
        e + kTimeEpsilon < static_cast<double>(completed_ + 1) * cycle_)
        return inner_->apply(std::max(0.0, e - static_cast<double>(completed_) * cycle_));
    applyAcross(e);
}

void Repeat::applyAcross(double e) {
    Action& inner = *inner_;
    const double cycle = cycle_;
    const bool forever = times_ < 0;
    if (cycle <= 0) {
        // Zero-length cycles: a finite repeat runs them all, a forever one once per frame.
        const long long n = forever ? 1 : times_ - completed_;
        for (long long i = 0; i < n; ++i) {
            inner.apply(0);
            if (cancelled()) return;
            // Restarting rearms the instants inside, which otherwise fire only once.
            inner.start(target_);
        }
        if (!forever) completed_ = times_;
        return;
    }
    while ((forever || completed_ < times_) &&
           e + kTimeEpsilon >= static_cast<double>(completed_ + 1) * cycle) {
        inner.apply(cycle);
        if (cancelled()) return;
        ++completed_;
        // After the last cycle the inner action is not restarted, so it stays at its end.
        if (forever || completed_ < times_) inner.start(target_);
    }
    if (!forever && completed_ >= times_) return;
    inner.apply(std::max(0.0, e - static_cast<double>(completed_) * cycle));
}

bool Repeat::extendLane(LaneDraft& lane) {
    return cycle_ > 0 && (times_ < 0 || completed_ < times_) &&
           lane.add({static_cast<double>(completed_ + 1) * cycle_, kNoLimit,
                     static_cast<double>(completed_) * cycle_, true}) &&
           extendLaneOf(*inner_, lane);
}

void Repeat::findLane(ActionLane& lane) {
    if (times_ >= 0) return Action::findLane(lane);
    // Forever: advance hands its whole time on.
    LaneDraft draft;
    settleLane(draft, lane);
}

// A repeat that outlasts an hour of play is as good as forever.
bool Repeat::looping() const {
    constexpr double kForGood = 3600;
    return times_ < 0 || duration_ - elapsed_ > kForGood;
}

// Forever skips the base version, which would cut the time to the duration of 0 and report the
// end.
bool Repeat::advance(double dt) {
    if (times_ >= 0) return Action::advance(dt);
    elapsed_ += dt;
    apply(elapsed_);
    return false;
}

Ease::Ease(const RefPtr<Action>& inner, Curve curve, double param)
    : Composite(inner->duration(), {inner}), inner_(inner.get()), curve_(curve), param_(param) {}

void Ease::start(Node* target) {
    Action::start(target);
    inner_->start(target);
}

void Ease::apply(double e) {
    const double t = duration_ > 0 ? e / duration_ : 1.0;
    // The curve bends the time, not the values: a 2 second action under inOut with rate 2 at 0.5
    // seconds has t = 0.25, bent to 0.125, so the inner action gets 0.25 seconds. The end bypasses
    // the curve to land exactly.
    inner_->apply(t >= 1 ? duration_ : curve_(t, param_) * duration_);
}

namespace act {

ActionPtr delay(double d);

ActionPtr call(std::function<void()> fn) {
    return make<Instant>([fn = std::move(fn)](Node*) { fn(); });
}
ActionPtr show() {
    return make<Instant>([](Node* n) { n->setVisible(true); });
}
ActionPtr hide() {
    return make<Instant>([](Node* n) { n->setVisible(false); });
}
ActionPtr place(Vec2 p) {
    return make<Instant>([p](Node* n) { n->setPosition(p); });
}
ActionPtr removeSelf() {
    return make<Instant>([](Node* n) { n->removeFromParent(true); });
}
ActionPtr sequence(std::vector<ActionPtr> steps) {
    return make<Sequence>(std::move(steps));
}
ActionPtr spawn(std::vector<ActionPtr> together) {
    return make<Spawn>(std::move(together));
}
// Negative counts become 0, because Repeat reads them as forever.
ActionPtr repeat(ActionPtr a, long long times) {
    return make<Repeat>(std::move(a), times < 0 ? 0 : times);
}
ActionPtr repeatForever(ActionPtr a) {
    return make<Repeat>(std::move(a), -1);
}

// Dips below 0 first: t = 0.5 gives about -0.088, so the motion backs away before it sets off.
// backOut mirrors this and passes 1 before settling.
double backIn(double t) {
    const double s = 1.70158;
    return t * t * ((s + 1) * t - s);
}
double backOut(double t) {
    const double s = 1.70158;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
double backInOut(double t) {
    const double s = 1.70158 * 1.525;
    t *= 2;
    if (t < 1) return (t * t * ((s + 1) * t - s)) / 2;
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}
// Two mirrored halves that meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875. Rate 1 is a straight line.
double inOut(double t, double rate) {
    t *= 2;
    if (t < 1) return 0.5 * std::pow(t, rate);
    return 1.0 - 0.5 * std::pow(2 - t, rate);
}

ActionPtr easeBackIn(ActionPtr a) {
    return make<Ease>(
        std::move(a), [](double t, double) { return backIn(t); }, 0);
}
ActionPtr easeBackOut(ActionPtr a) {
    return make<Ease>(
        std::move(a), [](double t, double) { return backOut(t); }, 0);
}
ActionPtr easeBackInOut(ActionPtr a) {
    return make<Ease>(
        std::move(a), [](double t, double) { return backInOut(t); }, 0);
}
// A Curve is a plain function pointer and cannot capture, so the rate travels as Ease's param_.
ActionPtr easeInOut(ActionPtr a, float rate) {
    return make<Ease>(
        std::move(a), [](double t, double r) { return inOut(t, r); }, rate);
}

}  // namespace act
}  // namespace engine
