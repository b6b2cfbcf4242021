#include "band/qrn.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double sample_rate = 8000;

struct Level {
    double clicks_per_s;
    double click_amp;
    double crash_amp;
    double gap_lo_s, gap_hi_s;  // quiet time between bursts
};
// Light, moderate, heavy.
constexpr Level levels[3] = {
    {12, 0.3, 1.4, 2.5, 7.5},
    {30, 0.5, 2.8, 1.5, 5.0},
    {70, 0.8, 5.6, 1.0, 3.5},
};
constexpr double burst_lo_s = 0.2, burst_hi_s = 1.0;
}  // namespace

double Qrn::mean_burst_interval_s(int level) {
    if (level < 1 || level > 3) return 0;
    const Level& l = levels[level - 1];
    return (l.gap_lo_s + l.gap_hi_s) / 2 + (burst_lo_s + burst_hi_s) / 2;
}

double Qrn::crash_amplitude(int level) {
    return level < 1 || level > 3 ? 0 : levels[level - 1].crash_amp;
}

Qrn::Qrn(BandRandom random, int level) : random_(random), level_(std::clamp(level, 0, 3)) {
    if (level_ == 0) return;
    const Level& l = levels[level_ - 1];
    click_rate_ = l.clicks_per_s / sample_rate;
    click_amp_ = l.click_amp;
    crash_amp_ = l.crash_amp;
    click_decay_ = std::exp(-1.0 / (0.0004 * sample_rate));  // a click rings ~0.4 ms
    // The first burst comes somewhere in the first gap, not at once.
    until_burst_ = static_cast<long>(random_.between(0, l.gap_hi_s) * sample_rate);
}

void Qrn::plan_next_burst() {
    const Level& l = levels[level_ - 1];
    const double length = random_.between(burst_lo_s, burst_hi_s);
    burst_left_ = static_cast<long>(length * sample_rate);
    until_burst_ =
        burst_left_ + static_cast<long>(random_.between(l.gap_lo_s, l.gap_hi_s) * sample_rate);
    // Within a burst, crashes follow each other every 30 to 120 ms, each dying away
    // over 30 to 80 ms.
    crash_decay_ = std::exp(-1.0 / (random_.between(0.03, 0.08) * sample_rate));
    crash_env_ = crash_amp_ * random_.between(0.6, 1.0);
    next_crash_ = static_cast<long>(random_.between(0.03, 0.12) * sample_rate);
}

void Qrn::add_to(std::complex<float>* baseband, std::size_t n) {
    if (level_ == 0) return;
    for (std::size_t i = 0; i < n; ++i) {
        std::complex<double> s = 0;
        // Clicks: a Poisson train of short rings, their sizes spread widely (the
        // square of a normal draw) so most are faint and a few stand out.
        if (random_.uniform() < click_rate_) {
            const double g = random_.gaussian();
            click_ += std::polar(click_amp_ * g * g, random_.between(0, 6.283185307179586));
        }
        s += click_;
        click_ *= click_decay_;
        if (--until_burst_ <= 0) plan_next_burst();
        if (burst_left_ > 0) {
            --burst_left_;
            if (--next_crash_ <= 0) {
                crash_env_ = std::max(crash_env_, crash_amp_ * random_.between(0.5, 1.0));
                next_crash_ = static_cast<long>(random_.between(0.03, 0.12) * sample_rate);
            }
            s += crash_env_ * std::complex<double>(random_.gaussian(), random_.gaussian());
            crash_env_ *= crash_decay_;
        }
        baseband[i] += std::complex<float>(s);
    }
}
