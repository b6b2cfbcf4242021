#include "band/pitch_spread.h"

#include <algorithm>
#include <cmath>

namespace {

double normal_cdf(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// The share of draws below x: the bell cut off at the limit, mixed with the
// zero-beat callers' narrow one (which never reaches the limit).
double share_below(double x, double zero_beat_share) {
    const double lo = normal_cdf(-kPitchBellLimitHz / kPitchBellSdHz);
    const double hi = normal_cdf(kPitchBellLimitHz / kPitchBellSdHz);
    const double bell = (normal_cdf(x / kPitchBellSdHz) - lo) / (hi - lo);
    return zero_beat_share * normal_cdf(x / kZeroBeatSdHz) + (1 - zero_beat_share) * bell;
}

}  // namespace

double offset_at(double u, double zero_beat_share) {
    u = std::isfinite(u) ? std::clamp(u, 0.0, 1.0) : 0.5;
    const double share = std::isfinite(zero_beat_share) ? std::clamp(zero_beat_share, 0.0, 1.0) : 0;
    // Halving: 40 steps bring 600 Hz down to well under a millihertz.
    double lo = -kPitchBellLimitHz, hi = kPitchBellLimitHz;
    for (int i = 0; i < 40; ++i) {
        const double mid = (lo + hi) / 2;
        (share_below(mid, share) < u ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}
