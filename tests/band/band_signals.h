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
