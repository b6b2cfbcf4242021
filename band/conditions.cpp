/*
 * Holds the band's conditions inside their ranges and translates the QSB and AGC choices to and
 * from their names; the name readers search with the name writers, so the two directions cannot
 * drift apart.
 */
#include "band/conditions.h"

#include <algorithm>
#include <cmath>

BandConditions within_ranges(BandConditions c) {
    const auto clampd = [](double v, double lo, double hi) {
        // clamp would hand a NaN straight through, as its comparisons are all false; a NaN or an
        // infinity of either sign takes the low end.
        return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    };
    c.snr_db = clampd(c.snr_db, BandConditions::min_snr_db, BandConditions::max_snr_db);
    c.level_spread_db = clampd(c.level_spread_db, 0, BandConditions::max_level_spread_db);
    c.qrn_level = std::clamp(c.qrn_level, 0, BandConditions::max_qrn_level);
    const int step = BandConditions::bandwidth_step_hz;
    const int bw = std::clamp(c.bandwidth_hz, BandConditions::min_bandwidth_hz,
                              BandConditions::max_bandwidth_hz);
    // Halves round up: 125 gives 150 / 50 = 3 steps, so 150, while 124 gives 100. Both limits are
    // multiples of the step, so rounding after the clamp cannot leave the range.
    c.bandwidth_hz = (bw + step / 2) / step * step;
    c.rit_hz = std::clamp(c.rit_hz, -BandConditions::max_rit_hz, BandConditions::max_rit_hz);
    c.pitch_hz = std::clamp(c.pitch_hz, BandConditions::min_pitch_hz, BandConditions::max_pitch_hz);
    if (c.qsb != Qsb::off && c.qsb != Qsb::slow && c.qsb != Qsb::fast) c.qsb = Qsb::off;
    return c;
}

const char* qsb_name(Qsb q) {
    switch (q) {
        case Qsb::slow:
            return "slow";
        case Qsb::fast:
            return "fast";
        default:
            return "off";
    }
}

bool qsb_from_name(const std::string& name, Qsb& out) {
    for (Qsb q : {Qsb::off, Qsb::slow, Qsb::fast})
        if (name == qsb_name(q)) {
            out = q;
            return true;
        }
    return false;
}

const char* agc_name(AgcMode a) {
    switch (a) {
        case AgcMode::slow:
            return "slow";
        case AgcMode::off:
            return "off";
        default:
            return "fast";
    }
}

bool agc_from_name(const std::string& name, AgcMode& out) {
    for (AgcMode a : {AgcMode::fast, AgcMode::slow, AgcMode::off})
        if (name == agc_name(a)) {
            out = a;
            return true;
        }
    return false;
}
