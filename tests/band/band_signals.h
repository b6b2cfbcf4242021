#pragma once
// Measures on rendered sound, shared by the band's tests.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

inline double rms(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double s = 0;
    for (std::size_t i = from; i < to; ++i) s += static_cast<double>(x[i]) * x[i];
    return to > from ? std::sqrt(s / static_cast<double>(to - from)) : 0;
}

inline double rms(const std::vector<std::int16_t>& x, std::size_t from = 0,
                  std::size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double s = 0;
    for (std::size_t i = from; i < to; ++i) s += static_cast<double>(x[i]) * x[i];
    return to > from ? std::sqrt(s / static_cast<double>(to - from)) : 0;
}

inline double db(double ratio) {
    return 20 * std::log10(ratio);
}

// The value below which a share q of the values lie.
inline double percentile(std::vector<double> v, double q) {
    const auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// Fades of a gain in dB: drops below `down` dB that come after it was above `up` dB.
inline int count_fades(const std::vector<double>& gain_db, double down = -6, double up = -3) {
    int fades = 0;
    bool armed = true;
    for (double g : gain_db) {
        if (armed && g < down) {
            ++fades;
            armed = false;
        } else if (!armed && g > up) {
            armed = true;
        }
    }
    return fades;
}

// The share of a sound's energy between `lo_hz` and `hi_hz` (8000 samples a second),
// in dB: the DFT's bins in that range (both halves of the spectrum) over the whole
// energy. The sound should start and end in silence, so that its ends do not splatter.
inline double band_share_db(const std::vector<std::int16_t>& x, double lo_hz, double hi_hz) {
    const std::size_t n = x.size();
    double total = 0;
    for (std::int16_t s : x) total += static_cast<double>(s) * s;
    if (n == 0 || total == 0) return -400;
    double in_band = 0;
    const auto first = static_cast<std::size_t>(std::ceil(lo_hz * static_cast<double>(n) / 8000));
    const auto last = static_cast<std::size_t>(std::floor(hi_hz * static_cast<double>(n) / 8000));
    for (std::size_t k = first; k <= last && k < n / 2; ++k) {
        // Goertzel: the power of one bin.
        const double w = 2 * 3.141592653589793 * static_cast<double>(k) / static_cast<double>(n);
        const double coeff = 2 * std::cos(w);
        double s1 = 0, s2 = 0;
        for (std::int16_t v : x) {
            const double s0 = v + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        in_band += 2 * (s1 * s1 + s2 * s2 - coeff * s1 * s2);
    }
    return 10 * std::log10(std::max(in_band / (static_cast<double>(n) * total), 1e-40));
}
