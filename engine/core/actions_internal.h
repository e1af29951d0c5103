#pragma once
// Action classes behind the act:: factories.

#include <vector>

#include "engine/actions.h"

namespace engine {

// A lane as the actions describe it, outermost first: each level's window on its own time,
// and the start its time then counts from.
struct LaneDraft {
    struct Window {
        double end;    // the time plus kTimeEpsilon stays below it
        double limit;  // and the time itself below this
        double start;
        bool shifts;  // whether the time counts from start further down
    };
    Action* leaf = nullptr;
    int levels = 0;
    Window window[ActionLane::kMaxLevels];

    bool add(Window w) {
        if (levels == ActionLane::kMaxLevels) return false;
        window[levels++] = w;
        return true;
    }
};

// An action made of other actions; owns them and links them back for cancellation.
class Composite : public Action {
  public:
    Composite(double duration, std::vector<RefPtr<Action>> parts);

  protected:
    static bool extendLaneOf(Action& part, LaneDraft& lane) { return part.extendLane(lane); }
    static bool pureOf(const Action& part) { return part.pure(); }

    std::vector<RefPtr<Action>> parts_;
};

class Sequence final : public Composite {
  public:
    explicit Sequence(const std::vector<RefPtr<Action>>& steps);
    void start(Node* target) override;
    void apply(double e) override;
    bool looping() const override;

  protected:
    bool extendLane(LaneDraft& lane) override;

  private:
    void applyAcross(double e);  // the frames that finish a step

    // The step under way (null until started) and when it starts and ends, read every frame
    // without going through the lists.
    Action* current_ = nullptr;
    double currentStart_ = 0, currentEnd_ = 0;
    std::size_t index_ = 0;
    std::vector<double> starts_;
};

class Spawn final : public Composite {
  public:
    explicit Spawn(const std::vector<RefPtr<Action>>& parts);
    void start(Node* target) override;
    void apply(double e) override;
    bool looping() const override;

  private:
    std::vector<char> finished_;
};

// Repeats an action `times` times, or forever when times < 0.
class Repeat final : public Composite {
  public:
    Repeat(const RefPtr<Action>& inner, long long times);
    void start(Node* target) override;
    void apply(double e) override;
    bool advance(double dt) override;
    bool looping() const override;

  protected:
    void findLane(ActionLane& lane) override;
    bool extendLane(LaneDraft& lane) override;

  private:
    void applyAcross(double e);  // the frames that finish a cycle

    Action* inner_;  // parts_[0]
    double cycle_;   // its duration
    long long times_;
    long long completed_ = 0;
};

class Ease final : public Composite {
  public:
    using Curve = double (*)(double, double);
    Ease(const RefPtr<Action>& inner, Curve curve, double param);
    void start(Node* target) override;
    void apply(double e) override;

  protected:
    // Eased time may run back and forth, so only over a pure action.
    bool pure() const override { return pureOf(*inner_); }

  private:
    Action* inner_;  // parts_[0]
    Curve curve_;
    double param_;
};

}  // namespace engine
