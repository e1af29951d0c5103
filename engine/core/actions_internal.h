#pragma once
// Action classes behind the act:: factories.

#include <vector>

#include "engine/actions.h"

namespace engine {

// An action made of other actions; owns them and links them back for cancellation.
class Composite : public Action {
  public:
    Composite(double duration, std::vector<RefPtr<Action>> parts);

  protected:
    std::vector<RefPtr<Action>> parts_;
};

class Sequence final : public Composite {
  public:
    explicit Sequence(const std::vector<RefPtr<Action>>& steps);
    void start(Node* target) override;
    void apply(double e) override;
    bool looping() const override;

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

  private:
    Action* inner_;  // parts_[0]
    Curve curve_;
    double param_;
};

}  // namespace engine
