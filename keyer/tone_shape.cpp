/*
 * Computes the two inputs of table-driven tone synthesis, a pitch's phase step and the sine table;
 * both force round-to-nearest while they work, then restore the caller's rounding mode.
 */
#include "keyer/tone_shape.h"

#include <cfenv>
#include <cmath>

namespace tone {
namespace {

constexpr long double pi_ld = 3.141592653589793238462643383279502884L;

}  // namespace

std::int64_t phase_step(long double f) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    long double step = std::nearbyintl(f * 1073741824.0L / 8000.0L);
    std::fesetround(saved);
    // An infinite or NaN step becomes 0. fmod keeps the sign, so -1000 Hz gives -134217728, which
    // the next line wraps to 939524096.
    step = std::isfinite(step) ? std::fmod(step, 1073741824.0L) : 0;
    if (step < 0) step += 1073741824.0L;
    return static_cast<std::int64_t>(step);
}

void fill_sine_table(std::vector<std::int16_t>& table, long double level) {
    table.resize(32768);
    const long double peak = level * 32767.0L;
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    for (std::size_t i = 0; i < table.size(); ++i) {
        long double v =
            std::nearbyintl(std::sin(static_cast<long double>(i) * 2 * pi_ld / 32768) * peak);
        // A level above 1 would otherwise overflow the 16-bit cast.
        if (v > 32767) v = 32767;
        if (v < -32767) v = -32767;
        table[i] = static_cast<std::int16_t>(v);
    }
    std::fesetround(saved);
}

}  // namespace tone
