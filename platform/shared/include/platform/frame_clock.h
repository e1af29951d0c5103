#pragma once
// The game's clock on a host: fixed steps of the animation interval, as many as the real clock
// owes. The game sees the same frame length on any machine, and one that draws slowly steps more
// than once per picture. After a stall (a window drag, a debugger, a hidden tab) the game slows
// down rather than jumping ahead.

#include <limits>

#include "engine/director.h"

namespace velorine::host {

class FrameClock {
  public:
    // `now` in seconds, on any clock that only goes forward.
    void start(double now) {
        last_ = now;
        owed_ = 0;
    }
    // The steps owed for the time since the last call, at most `maxSteps`; they count as taken.
    int due(const engine::Director& director, double now,
            int maxSteps = std::numeric_limits<int>::max());
    // Seconds from `now` until the next step is due.
    double untilNext(const engine::Director& director, double now) const;
    // The length of one step.
    static double interval(const engine::Director& director);

  private:
    double last_ = 0;  // clock seconds at the previous call
    double owed_ = 0;  // game time not stepped yet
};

}  // namespace velorine::host
