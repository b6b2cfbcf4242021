/*
 * Draws uniform numbers from one Mersenne Twister engine, seeded from the clock on construction.
 */
#include "keyer/random_source.h"

#include <chrono>

ClockSeededRandom::ClockSeededRandom() {
    reseed_from_clock();
}

void ClockSeededRandom::reseed_from_clock() {
    auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<std::mt19937::result_type>(now ^ (now >> 32)));
}

std::uint32_t ClockSeededRandom::random_below(std::uint32_t n) {
    // Without this, n - 1 would wrap to 4294967295 and the draw would span the full range.
    if (n == 0) return 0;
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine_);
}
