#pragma once
// What must hold after every monkey event, whatever the player did.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/trace.h"
#include "session.h"

namespace cli::monkey {

// Follows the scene events to know which classes are on the director's stack.
class SceneWatch : public engine::Trace {
  public:
    void record(std::string_view ev, std::vector<engine::TraceField> fields) override;
    // The classes on the stack, bottom first, trimmed to the director's depth.
    const std::vector<std::string>& stack(std::size_t depth);
    // Every scene class that ran.
    const std::vector<std::string>& visited() const { return visited_; }
    void reset() { stack_.clear(); }

  private:
    std::vector<std::string> stack_;
    std::vector<std::string> visited_;
};

class Invariants {
  public:
    explicit Invariants(SceneWatch& scenes) : scenes_(scenes) {}

    // Called after every frame the game ran (not in the background).
    void frame(Session& s);
    // Nothing when all is well; otherwise what is broken, in a line.
    std::optional<std::string> check(Session& s);
    // A relaunched game starts afresh.
    void relaunched();

  private:
    struct LockClock {
        const void* scene = nullptr;
        std::int64_t heldFrames = 0;
    };
    SceneWatch& scenes_;
    LockClock panel_;
    LockClock activity_;
    std::int64_t transitionFrames_ = 0;
};

}  // namespace cli::monkey
