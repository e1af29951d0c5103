/*
 * Remembers the first update that took longer than the limit, compared in nanoseconds and kept in
 * milliseconds.
 */
#include "slow_frames.h"

#include <chrono>

namespace cli {

SlowFrames::SlowFrames(std::int64_t limitMs, Clock now)
    : limitNs_(limitMs * 1'000'000), now_(std::move(now)) {}

std::int64_t SlowFrames::steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SlowFrames::note(std::int64_t ns) {
    // An update of exactly the limit passes.
    if (ns > limitNs_ && !slowMs_) slowMs_ = static_cast<double>(ns) / 1e6;
}

}  // namespace cli
