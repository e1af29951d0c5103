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

class Sequence : public Composite {
  public:
    explicit Sequence(const std::vector<RefPtr<Action>>& steps);
    void start(Node* target) override;
    void apply(double e) override;
    bool looping() const override;

  private:
    std::vector<double> starts_;
    std::size_t index_ = 0;
    bool current_started_ = false;
};

class Spawn : public Composite {
  public:
    explicit Spawn(const std::vector<RefPtr<Action>>& parts);
    void start(Node* target) override;
    void apply(double e) override;
    bool looping() const override;

  private:
    std::vector<char> finished_;
};

// Repeats an action `times` times, or forever when times < 0.
class Repeat : public Composite {
  public:
    Repeat(const RefPtr<Action>& inner, long long times);
    void start(Node* target) override;
    void apply(double e) override;
    bool advance(double dt) override;
    bool looping() const override;

  private:
    long long times_;
    long long completed_ = 0;
};

class Ease : public Composite {
  public:
    using Curve = double (*)(double, double);
    Ease(const RefPtr<Action>& inner, Curve curve, double param);
    void start(Node* target) override;
    void apply(double e) override;

  private:
    Curve curve_;
    double param_;
};

}  // namespace engine
