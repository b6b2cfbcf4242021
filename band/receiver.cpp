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
                       std::size_t n, float* envelope) {
    for (std::size_t i = 0; i < n; ++i) {
        std::complex<double> x = static_cast<double>(antenna[i]) * down_;
        if (baseband) x += std::complex<double>(baseband[i]);
        for (Biquad& s : lowpass_) x = s.run(x);
        // Twice the real part: a real tone of amplitude A comes out at amplitude A.
        out[i] = static_cast<float>(2 * makeup_ * (x * up_).real());
        if (envelope) envelope[i] = static_cast<float>(2 * makeup_ * std::sqrt(std::norm(x)));
        down_ *= down_step_;
        up_ *= up_step_;
    }
    // The rotating phasors drift from unit length by rounding; set them back.
    down_ /= std::abs(down_);
    up_ /= std::abs(up_);
}

Agc::Agc() {
    set_mode(AgcMode::fast);
}

void Agc::set_mode(AgcMode mode) {
    const bool slow = mode == AgcMode::slow;
    off_ = mode == AgcMode::off;
    hang_samples_ = std::lround((slow ? slow_hang_seconds : hang_seconds) * Receiver::sample_rate);
    recovery_step_ =
        std::pow(10.0, (slow ? slow_recovery_db_per_second : recovery_db_per_second) / 20 /
                           Receiver::sample_rate);
    hang_left_ = std::min(hang_left_, hang_samples_);
}

void Agc::process(float* x, const float* envelope, std::size_t n) {
    // Three moving averages in a row span 3 x (16 - 1) = 45 samples, no more than the
    // look-ahead: every gain that goes into the average for an output sample is at or
    // below what that sample needs, so no output sample exceeds the threshold.
    static_assert(3 * (Box::length - 1) <= look_ahead);
    for (std::size_t i = 0; i < n; ++i) {
        const float in = x[i];
        const double size = envelope ? envelope[i] : std::fabs(in);
        const double needed = size > threshold_ && !off_ ? threshold_ / size : 1.0;
        // The least gain any sample still to come out within the look-ahead needs:
        // the front of a queue of the window's gains, rising from front to back, that
        // drops those a newer, smaller one makes irrelevant.
        if (queued_ > 0 && count_ - queue_[first_].at > look_ahead) {
            first_ = (first_ + 1) % queue_.size();
            --queued_;
        }
        while (queued_ > 0 && queue_[(first_ + queued_ - 1) % queue_.size()].gain >= needed)
            --queued_;
        queue_[(first_ + queued_) % queue_.size()] = {count_, needed};
        ++queued_;
        ++count_;
        const double least = queue_[first_].gain;
        if (least <= level_ * 1.06) {
            // Down at once to what is needed (the averages below round it), and held
            // as long as the signal is there.
            level_ = std::min(level_, least);
            hang_left_ = hang_samples_;
        } else if (hang_left_ > 0) {
            --hang_left_;
        } else {
            level_ = std::min(least, level_ * recovery_step_);
        }
        double gain = level_;
        for (Box& b : smooth_) gain = b.run(gain);
        x[i] = static_cast<float>(delay_[at_] * gain);
        delay_[at_] = in;
        if (++at_ == look_ahead) at_ = 0;
    }
}
