#include <cmath>

#include "actions_internal.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

// ---- base ----

void Action::start(Node* target) {
    target_ = target;
    elapsed_ = 0;
}

bool Action::advance(double dt) {
    elapsed_ += dt;
    const double e = elapsed_ + kTimeEpsilon >= duration_ ? duration_ : elapsed_;
    apply(e);
    return e >= duration_;
}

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
    double t = 0;
    for (auto& a : parts_) {
        starts_.push_back(t);
        t += a->duration();
    }
}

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

void Sequence::applyAcross(double e) {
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
            if (cancelled()) return;
            ++index_;
            current_ = nullptr;
            continue;
        }
        a.apply(std::max(0.0, e - start));
        return;
    }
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
        const bool done = e + kTimeEpsilon >= a.duration() || e >= duration_;
        a.apply(done ? a.duration() : e);
        if (done) finished_[i] = 1;
        if (cancelled()) return;
    }
}

bool Spawn::looping() const {
    bool any = false;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (i < finished_.size() && finished_[i]) continue;
        if (!parts_[i]->looping()) return false;
        any = true;
    }
    return any;
}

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
        if (forever || completed_ < times_) inner.start(target_);
    }
    if (!forever && completed_ >= times_) return;
    inner.apply(std::max(0.0, e - static_cast<double>(completed_) * cycle));
}

// A repeat that outlasts an hour of play is as good as forever.
bool Repeat::looping() const {
    constexpr double kForGood = 3600;
    return times_ < 0 || duration_ - elapsed_ > kForGood;
}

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
ActionPtr repeat(ActionPtr a, long long times) {
    return make<Repeat>(std::move(a), times < 0 ? 0 : times);
}
ActionPtr repeatForever(ActionPtr a) {
    return make<Repeat>(std::move(a), -1);
}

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
ActionPtr easeInOut(ActionPtr a, float rate) {
    return make<Ease>(
        std::move(a), [](double t, double r) { return inOut(t, r); }, rate);
}

}  // namespace act
}  // namespace engine
