/*
 * Turns real time into fixed engine steps: advance() adds the elapsed time to a debt and pays it
 * off one interval at a time, and untilNext() reads that debt to tell the host how long to sleep.
 */
#include "frame_clock.h"

#include <algorithm>

namespace velorine::desktop {

namespace {
constexpr double kMaxCatchUp = 0.25;

// The 1 ms floor keeps the loop in advance() finite when the interval is zero.
double intervalOf(const engine::Director& d) {
    return std::max(d.animationInterval(), 1e-3);
}
}  // namespace

int FrameClock::advance(engine::Engine& engine, double now, int maxSteps) {
    engine::Director& d = engine.director();
    const double elapsed = now - last_;
    last_ = now;
    if (!d.isAnimating()) {
        owed_ = 0;
        return 0;
    }
    const double interval = intervalOf(d);
    // With an interval of 0.02, 0.05 s gives two steps and leaves 0.01 owed.
    owed_ += std::clamp(elapsed, 0.0, kMaxCatchUp);
    int steps = 0;
    while (owed_ >= interval && !d.hasEnded() && steps < maxSteps) {
        engine.step(interval);
        owed_ -= interval;
        ++steps;
    }
    if (steps == maxSteps) owed_ = 0;  // held: the time left is not owed later
    return steps;
}

double FrameClock::untilNext(const engine::Director& director, double now) const {
    return intervalOf(director) - owed_ - (now - last_);
}

}  // namespace velorine::desktop
