#pragma once
// The engine's random numbers: one seeded mt19937 for the game, and a separate stream for
// visual effects, so particles never change what the game deals.

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : game_(seed), effects_(seed ^ 0x9e3779b9u) {}
    void seed(std::uint32_t s) {
        game_.seed(s);
        effects_.seed(s ^ 0x9e3779b9u);
    }
    // Uniform integer in [lo, hi].
    int uniformInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(game_); }
    // Uniform float in [-1, 1] for effect variances.
    float effectMinus1To1() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(effects_); }

  private:
    std::mt19937 game_;
    std::mt19937 effects_;
};

}  // namespace engine
