#include "band/receiver.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double pi = 3.141592653589793;

std::complex<double> rotation(double hz) {
    return std::polar(1.0, 2 * pi * hz / Receiver::sample_rate);
}

}  // namespace

void Receiver::tune(int pitch_hz, int rit_hz, int bandwidth_hz) {
    down_step_ = std::conj(rotation(pitch_hz + rit_hz));
    up_step_ = rotation(pitch_hz);
    // Butterworth sections (bilinear, prewarped at the corner): Q of each pole pair.
    static constexpr double q[3] = {0.5176380902050415, 0.7071067811865476, 1.9318516525781366};
    const double corner = bandwidth_hz / 2.0;
    const double w0 = 2 * pi * corner / sample_rate;
    const double cw = std::cos(w0), sw = std::sin(w0);
    for (int k = 0; k < 3; ++k) {
        const double alpha = sw / (2 * q[k]);
        const double a0 = 1 + alpha;
        Biquad& s = lowpass_[static_cast<std::size_t>(k)];
        s.b0 = (1 - cw) / 2 / a0;
        s.b1 = (1 - cw) / a0;
        s.b2 = s.b0;
        s.a1 = -2 * cw / a0;
        s.a2 = (1 - alpha) / a0;
    }
    makeup_ = std::sqrt(reference_bandwidth_hz / bandwidth_hz);
}

void Receiver::process(const float* antenna, const std::complex<float>* baseband, float* out,
                       std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        std::complex<double> x = static_cast<double>(antenna[i]) * down_;
        if (baseband) x += std::complex<double>(baseband[i]);
        for (Biquad& s : lowpass_) x = s.run(x);
        // Twice the real part: a real tone of amplitude A comes out at amplitude A.
        out[i] = static_cast<float>(2 * makeup_ * (x * up_).real());
        down_ *= down_step_;
        up_ *= up_step_;
    }
    // The rotating phasors drift from unit length by rounding; set them back.
    down_ /= std::abs(down_);
    up_ /= std::abs(up_);
}

Agc::Agc() : release_(std::exp(-1.0 / (0.3 * Receiver::sample_rate))) {}

void Agc::process(float* x, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const float in = x[i];
        // The envelope sees the sample now, the output is the one 2 ms ago: the gain is
        // down before a peak reaches the output, and since the envelope only decays
        // by its release in between, no output sample exceeds the threshold by more
        // than that (well under 1%).
        envelope_ = std::max(static_cast<double>(std::fabs(in)), envelope_ * release_);
        const double gain = envelope_ > threshold_ ? threshold_ / envelope_ : 1.0;
        x[i] = static_cast<float>(delay_[at_] * gain);
        delay_[at_] = in;
        at_ = (at_ + 1) % look_ahead;
    }
}
