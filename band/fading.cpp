#include "band/fading.h"

#include <cmath>

namespace {
constexpr double sample_rate = 8000;
constexpr double two_pi = 6.283185307179586;
}  // namespace

double Fading::qsb_rate_hz(Qsb qsb, BandRandom& random) {
    // Two cascaded poles at fc give a process whose magnitude drops through -6 dB
    // about fc times a second: slow fades every 5.5 to 10 s, fast ones every 2 to 4 s.
    switch (qsb) {
        case Qsb::slow:
            return random.between(0.10, 0.18);
        case Qsb::fast:
            return random.between(0.25, 0.5);
        default:
            return 0;
    }
}

void Fading::Process::start(double rate_hz, int hop_samples, BandRandom& random) {
    on = true;
    hop = hop_samples;
    const double update_rate = sample_rate / hop;
    a = std::exp(-two_pi * rate_hz / update_rate);
    // Variance of a unit-variance input through ((1-a)/(1-a z^-1))^2.
    const double var = std::pow(1 - a, 4) * (1 + a * a) / std::pow(1 - a * a, 3);
    norm = 1.0 / std::sqrt(2 * var);  // the complex input has variance 2
    // Start in the middle of the process rather than from rest: a new station may
    // begin in a fade, as on the air.
    const double s1_sd = std::sqrt((1 - a) / (1 + a));
    s1 = {random.gaussian() * s1_sd, random.gaussian() * s1_sd};
    s2 = s1;
    const int settle = static_cast<int>(3 * update_rate / rate_hz);
    for (int i = 0; i < settle; ++i) step(random);
    from = to;
    left = 0;
}

void Fading::Process::step(BandRandom& random) {
    const std::complex<double> x(random.gaussian(), random.gaussian());
    s1 += (1 - a) * (x - s1);
    s2 += (1 - a) * (s1 - s2);
    from = to;
    to = std::abs(s2) * norm;
    left = hop;
}

Fading::Fading(BandRandom random, Qsb qsb, double flutter_hz) : random_(random) {
    const double rate = qsb_rate_hz(qsb, random_);
    if (rate > 0) slow_.start(rate, 32, random_);
    if (flutter_hz > 0) fast_.start(flutter_hz, 4, random_);
}
