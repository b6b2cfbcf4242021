#pragma once
#include <cstdint>
#include <random>

// Every draw in the program comes from one generator. Tests script the draws
// through a fake; the program uses ClockSeededRandom.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A uniform whole number 0..n-1; 0 when n is 0.
    virtual std::uint32_t random_below(std::uint32_t n) = 0;
    // lo + random_below(hi - lo + 1): both bounds can be drawn.
    std::uint32_t random_between(std::uint16_t lo, std::uint16_t hi) {
        return lo + random_below(static_cast<std::uint32_t>(hi) - lo + 1u);
    }
};

class ClockSeededRandom final : public RandomSource {
  public:
    ClockSeededRandom();
    // Seeds from the clock again (start-up does this once).
    void reseed_from_clock();
    // Seeds with a given number instead, so that the draws can be repeated.
    void seed(std::uint32_t value) { engine_.seed(value); }
    std::uint32_t random_below(std::uint32_t n) override;

  private:
    std::mt19937 engine_;
};
