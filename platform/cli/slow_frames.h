#pragma once
// Wall time of each game update the monkey drives (a frame, or an input dispatched), against
// a limit: only a real fault in the game's own work (input, actions, timers, particles) runs
// anywhere near it, so the first update over it ends the run.

#include <cstdint>
#include <functional>
#include <optional>

namespace cli {

// Three frames at 60 Hz.
constexpr std::int64_t kDefaultSlowFrameMs = 50;

class SlowFrames {
  public:
    using Clock = std::function<std::int64_t()>;  // nanoseconds, steady
    explicit SlowFrames(std::int64_t limitMs, Clock now = steadyNanoseconds);

    // Runs one update and measures it.
    template <typename F>
    void time(F&& update) {
        const std::int64_t from = now_();
        update();
        note(now_() - from);
    }
    // The first update over the limit, in milliseconds; nothing while none was.
    std::optional<double> slowMs() const { return slowMs_; }
    std::int64_t limitMs() const { return limitNs_ / 1'000'000; }

    static std::int64_t steadyNanoseconds();

  private:
    void note(std::int64_t ns);

    std::int64_t limitNs_;
    Clock now_;
    std::optional<double> slowMs_;
};

}  // namespace cli
