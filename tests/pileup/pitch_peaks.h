#pragma once
// Where a rendered pile-up's callers are heard: the power of the sound at each pitch
// over a stretch, and the pitches that stand out of it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace pitch_test {

// Power at a frequency over a stretch of samples at 8000 a second.
inline double power_at(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to,
                       double hz) {
    const double w = 2 * std::numbers::pi * hz / 8000;
    double re = 0, im = 0;
    for (std::size_t i = from; i < to; ++i) {
        re += s[i] * std::cos(w * i);
        im += s[i] * std::sin(w * i);
    }
    return (re * re + im * im) / double(to - from);
}

// The pitches from `low_hz` to `high_hz`, in 5 Hz steps, that stand above their
// neighbours and within 30 times the strongest, as offsets from `centre_hz`.
inline std::vector<double> peaks(const std::vector<std::int16_t>& s, std::size_t from,
                                 std::size_t to, int low_hz, int high_hz, int centre_hz) {
    std::vector<double> p;
    for (int hz = low_hz; hz <= high_hz; hz += 5) p.push_back(power_at(s, from, to, hz));
    const double top = *std::max_element(p.begin(), p.end());
    std::vector<double> out;
    for (std::size_t i = 2; i + 2 < p.size(); ++i)
        if (p[i] > top / 30 && p[i] >= p[i - 1] && p[i] >= p[i + 1] && p[i] > p[i - 2] &&
            p[i] > p[i + 2])
            out.push_back(low_hz + 5.0 * double(i) - centre_hz);
    return out;
}

// Callers' offsets as a spectrum over a couple of seconds hears them: callers within
// `apart_hz` of each other (zero-beat callers, as on the air) make one pitch between
// them. Each pitch as its lowest and highest offset.
inline std::vector<std::pair<double, double>> heard_pitches(std::vector<double> offsets,
                                                            double apart_hz = 15) {
    std::sort(offsets.begin(), offsets.end());
    std::vector<std::pair<double, double>> out;
    for (double o : offsets) {
        if (out.empty() || o - out.back().second > apart_hz)
            out.emplace_back(o, o);
        else
            out.back().second = o;
    }
    return out;
}

// Whether one of `peaks` lies on a pitch, give or take `slack_hz` (the filter's slope
// near its edges pulls a peak a few hertz inwards).
inline bool peak_on(const std::vector<double>& peaks, std::pair<double, double> pitch,
                    double slack_hz = 10) {
    for (double p : peaks)
        if (p >= pitch.first - slack_hz && p <= pitch.second + slack_hz) return true;
    return false;
}

}  // namespace pitch_test
