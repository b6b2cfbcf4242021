#pragma once
// Draws from a fixed seed: a long run that is the same each time.
#include <random>

#include "keyer/random_source.h"

class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(unsigned seed) : engine_(seed) {}
    std::uint32_t random_below(std::uint32_t n) override {
        return n == 0 ? 0 : std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine_);
    }

  private:
    std::mt19937 engine_;
};
