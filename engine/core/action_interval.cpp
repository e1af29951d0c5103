/*
 * Builds the timed actions as pairs of closures around one template: a begin closure reads the
 * node when the action starts, and a step closure writes the node for a progress t. Nothing is
 * read from the node when an action is built, so start has to run before apply. Action::advance or
 * an enclosing composite supplies the time, and Tween turns it into t. Most steps work from the
 * saved start values, while the relative ones also take in what else moved the node.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "actions_internal.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {
namespace {

// t is not clamped, so from 10 to 20 at 1.2 gives 22. At t = 1 rounding can miss b: from 100000000
// to 0.1 ends on 0, which is why callers that need the exact end test for t == 1.
float lerp(float a, float b, double t) {
    return static_cast<float>(a + (b - a) * t);
}

// A timed change from the values at start, kept in `State`, to the end values, by progress t
// in [0, 1]. The closures are held as they are, so a frame's step calls them directly.
template <class State, class Begin, class Step>
class Tween final : public Action {
  public:
    Tween(double d, Begin begin, Step step)
        : Action(d), begin_(std::move(begin)), step_(std::move(step)) {}
    // The begin closure runs on every start, so a repeated tween reads the node afresh each cycle.
    void start(Node* target) override {
        Action::start(target);
        begin_(target, state_);
    }
    // A zero-length tween counts as complete, t = 1, instead of dividing 0 by 0.
    void apply(double e) override {
        // Eased actions may overshoot past 1 and back.
        const double t = duration_ > 0 ? e / duration_ : 1.0;
        step_(target_, state_, t);
    }

  protected:
    // Lets Action::extendLane take this tween as a lane's leaf, so step closures must not run game
    // code or remove nodes.
    bool pure() const override { return true; }

  private:
    State state_{};
    Begin begin_;
    Step step_;
};

template <class State, class Begin, class Step>
RefPtr<Action> tween(double d, Begin begin, Step step) {
    return make<Tween<State, Begin, Step>>(d, std::move(begin), std::move(step));
}

struct From2 {
    Vec2 from;
};
struct FromScale {
    float sx, sy;
};
struct FromF {
    float from;
};
struct FromO {
    int from;
};

RefPtr<Action> fadeToInt(double d, int to) {
    return tween<FromO>(
        d, [](Node* n, FromO& s) { s.from = n->opacity(); },
        [to](Node* n, FromO& s, double t) {
            // An overshoot from 200 to 255 at t = 1.1 rounds to 261; without the clamp the cast to
            // eight bits would wrap it to 5.
            const double v = s.from + (to - s.from) * t;
            n->setOpacity(
                static_cast<std::uint8_t>(t == 1 ? to : std::clamp<long>(std::lround(v), 0, 255)));
        });
}

}  // namespace

namespace act {

ActionPtr moveTo(double d, Vec2 p) {
    return tween<From2>(
        d, [](Node* n, From2& s) { s.from = n->position(); },
        [p](Node* n, From2& s, double t) {
            n->setPosition(t == 1 ? p : Vec2{lerp(s.from.x, p.x, t), lerp(s.from.y, p.y, t)});
        });
}

// Relative moves and turns carry along whatever else moved the node meanwhile, so several
// running on one node add up instead of fighting; alone they land exactly.
struct Relative2 {
    // lastSet is the value this action wrote last; a node found elsewhere was moved by something
    // else.
    Vec2 start, lastSet;
};
struct Relative1 {
    float start, lastSet;
};

ActionPtr moveBy(double d, Vec2 delta) {
    return tween<Relative2>(
        d, [](Node* n, Relative2& s) { s.start = s.lastSet = n->position(); },
        [delta](Node* n, Relative2& s, double t) {
            const Vec2 now = n->position();
            // With delta 100 from 0, t = 0.2 writes 20. If the node is then found at 25, start
            // becomes 5 and t = 0.3 writes 35.
            if (!(now == s.lastSet)) s.start = s.start + (now - s.lastSet);
            s.lastSet = {static_cast<float>(s.start.x + delta.x * t),
                         static_cast<float>(s.start.y + delta.y * t)};
            n->setPosition(s.lastSet);
        });
}

ActionPtr scaleTo(double d, float sx, float sy) {
    return tween<FromScale>(
        d,
        [](Node* n, FromScale& s) {
            s = {n->scaleX(), n->scaleY()};
        },
        [sx, sy](Node* n, FromScale& s, double t) {
            if (t == 1)
                n->setScale(sx, sy);
            else
                n->setScale(lerp(s.sx, sx, t), lerp(s.sy, sy, t));
        });
}

ActionPtr scaleTo(double d, float s) {
    return scaleTo(d, s, s);
}

ActionPtr rotateTo(double d, float degrees) {
    return tween<FromF>(
        d, [](Node* n, FromF& s) { s.from = n->rotation(); },
        [degrees](Node* n, FromF& s, double t) {
            // The shorter way round.
            float diff = std::fmod(degrees - s.from, 360.0f);
            // fmod keeps the sign and leaves less than a full turn: from 350 to 10 gives -340,
            // which becomes +20. The end is then written as 370, so the angle runs on without a
            // jump back.
            if (diff > 180) diff -= 360;
            if (diff < -180) diff += 360;
            n->setRotation(t == 1 ? s.from + diff : lerp(s.from, s.from + diff, t));
        });
}

// The turn is not shortened here: 720 makes two full rounds.
ActionPtr rotateBy(double d, float degrees) {
    return tween<Relative1>(
        d, [](Node* n, Relative1& s) { s.start = s.lastSet = n->rotation(); },
        [degrees](Node* n, Relative1& s, double t) {
            const float now = n->rotation();
            if (now != s.lastSet) s.start += now - s.lastSet;
            s.lastSet = lerp(s.start, s.start + degrees, t);
            n->setRotation(s.lastSet);
        });
}

ActionPtr fadeIn(double d) {
    return fadeToInt(d, 255);
}
ActionPtr fadeOut(double d) {
    return fadeToInt(d, 0);
}
// fadeToInt writes its end value unclamped at t == 1, so the range is enforced here; 300 would
// otherwise end as 44.
ActionPtr fadeTo(double d, int opacity) {
    return fadeToInt(d, std::clamp(opacity, 0, 255));
}

// Unlike moveBy, this keeps its first start position, so moves made by others meanwhile are
// overwritten.
ActionPtr jumpBy(double d, Vec2 delta, float height, int jumps) {
    return tween<From2>(
        d, [](Node* n, From2& s) { s.from = n->position(); },
        [delta, height, jumps](Node* n, From2& s, double t) {
            // frac is the place within the current hop: 3 jumps at t = 0.5 give 1.5, so the node
            // is halfway through the second. The parabola below is 0 at both ends of a hop and
            // reaches height at 0.5.
            const double frac = std::fmod(t * jumps, 1.0);
            const double y = t == 1 ? 0 : height * 4 * frac * (1 - frac);
            n->setPosition({static_cast<float>(s.from.x + delta.x * t),
                            static_cast<float>(s.from.y + delta.y * t + y)});
        });
}

ActionPtr jumpTo(double d, Vec2 p, float height, int jumps) {
    return tween<From2>(
        d, [](Node* n, From2& s) { s.from = n->position(); },
        [p, height, jumps](Node* n, From2& s, double t) {
            if (t == 1) {
                n->setPosition(p);
                return;
            }
            const double frac = std::fmod(t * jumps, 1.0);
            const double y = height * 4 * frac * (1 - frac);
            n->setPosition(
                {lerp(s.from.x, p.x, t), static_cast<float>(lerp(s.from.y, p.y, t) + y)});
        });
}

ActionPtr delay(double d) {
    struct Nothing {};
    return tween<Nothing>(
        d, [](Node*, Nothing&) {}, [](Node*, Nothing&, double) {});
}

ActionPtr animate(std::vector<std::string> pictures, double delay) {
    // Taken before the list is moved into the closure below, which would leave it without its
    // size.
    const double d = delay * static_cast<double>(pictures.size());
    struct Shown {
        long last = -1;
    };
    return tween<Shown>(
        d, [](Node*, Shown& s) { s.last = -1; },
        [pictures = std::move(pictures)](Node* n, Shown& s, double t) {
            if (pictures.empty()) return;
            const long count = static_cast<long>(pictures.size());
            // Four pictures at t = 0.5 give index 2, and t = 1 gives 4, held to 3. The tiny
            // addition keeps a product that rounding left just under a whole number from showing
            // the previous picture for another frame.
            long i = std::min(count - 1, static_cast<long>(t * static_cast<double>(count) + 1e-9));
            if (i == s.last) return;
            s.last = i;
            if (auto* s = dynamic_cast<Sprite*>(n)) s->setPicture(pictures[static_cast<size_t>(i)]);
        });
}

}  // namespace act
}  // namespace engine
