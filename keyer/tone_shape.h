#pragma once
// The shape of one keyed tone element, shared by everything that sounds a tone the
// way the program does: the sine table at a loudness, the 30-bit phase step of a
// pitch, and the soft rise and fall of an element's first and last samples.
#include <cstdint>
#include <vector>

namespace tone {

constexpr std::int64_t phase_mask = (std::int64_t{1} << 30) - 1;

// One softening step of a rise or fall: 32-bit arithmetic, quotient toward zero.
inline std::int16_t soften(std::int16_t a, int steps) {
    std::int32_t v = a;
    for (int k = 0; k < steps; ++k) v = v * 8 / 9;
    return static_cast<std::int16_t>(v);
}

// Softening steps of sample i (1-based) of a tone n samples long: the rise over the
// first 31 samples and the fall over the last 32.
inline int edge_steps(std::int32_t i, std::int32_t n) {
    int steps = 0;
    if (i < 32) steps += 33 - i;
    if (i > n - 32) steps += i - n + 33;
    return steps;
}

// The 30-bit phase step of f hertz at 8000 samples a second, rounded half to even
// whatever the rounding mode, reduced modulo 2^30 (any finite f stays in range).
std::int64_t phase_step(long double f);

// Fills table (resized to 32768 entries) with one period of the sine at `level`
// (1 is full scale), rounded half to even and held within -32767..32767.
void fill_sine_table(std::vector<std::int16_t>& table, long double level);

}  // namespace tone
