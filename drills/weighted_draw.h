#pragma once
// Drawing characters in proportion to how weak the learner is at them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "drills/weakness.h"
#include "keyer/random_source.h"

// Draws index i of `weights` with probability weights[i] / sum; weights are whole
// numbers so that the one random source serves. All zero (or none) draws index 0.
std::size_t draw_index(RandomSource& random, const std::vector<std::uint32_t>& weights);

// A weight as the whole number draw_index takes: 1/10000 steps.
std::uint32_t draw_units(double weight);

// A set of characters with their draw weights (each at least the floor), taken
// once so that a round draws from a fixed table.
class WeightedCharacters {
  public:
    WeightedCharacters(const WeaknessModel& model, std::u16string_view characters);
    char16_t draw(RandomSource& random) const;
    // The chance of each character, in the order given.
    std::vector<double> chances() const;

  private:
    std::u16string characters_;
    std::vector<std::uint32_t> units_;
};
