/*
 * Turns uneven host time into whole fixed steps: due adds the time since its last call to owed_,
 * takes out the whole steps and carries the remainder over.
 */
#include "platform/frame_clock.h"

#include <algorithm>
#include <cmath>

namespace velorine::host {

namespace {
constexpr double kMaxCatchUp = 0.25;
}  // namespace

double FrameClock::interval(const engine::Director& d) {
    // The floor of one millisecond keeps due from dividing by zero.
    return std::max(d.animationInterval(), 1e-3);
}

int FrameClock::due(const engine::Director& d, double now, int maxSteps) {
    const double elapsed = now - last_;
    // Updated before the early return, so time spent paused is not made up later.
    last_ = now;
    if (!d.isAnimating() || d.hasEnded()) {
        owed_ = 0;
        return 0;
    }
    const double step = interval(d);
    // A clock that runs backwards adds nothing, and a long stall adds at most kMaxCatchUp.
    owed_ += std::clamp(elapsed, 0.0, kMaxCatchUp);
    const double owed = std::floor(owed_ / step);
    // With a step of 0.1 and 0.25 owed, two steps are due and 0.05 is kept; if maxSteps is 2, that
    // 0.05 is dropped.
    if (owed >= double(maxSteps)) {
        owed_ = 0;  // held: the time left is not owed later
        return maxSteps;
    }
    owed_ -= owed * step;
    return int(owed);
}

// Negative when a step is already overdue.
double FrameClock::untilNext(const engine::Director& d, double now) const {
    return interval(d) - owed_ - (now - last_);
}

}  // namespace velorine::host
