#pragma once
// The receiver: what the operator hears of the band. The audio is moved down so that
// the frequency the filter listens to (the operator's pitch plus the RIT) sits at
// zero, low-passed there on both halves of a complex signal, and moved back up to the
// operator's pitch. The result is a band-pass centred on the pitch whose skirts are
// the same whatever the pitch, and the RIT shifts what it hears for free.
//
// The filter is a sixth-order Butterworth, 3 dB down at half the bandwidth either
// side of the centre and more than 40 dB down 1.2 bandwidths off. After it the audio
// is raised by the square root of 500 Hz over the bandwidth, so that white noise comes
// out equally loud whatever the width, as a receiver's AGC would hold it, while a
// signal in the passband gets louder as the filter narrows.
#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>

#include "band/conditions.h"

class Receiver {
  public:
    static constexpr double sample_rate = 8000;
    // The bandwidth in which the noise floor is measured.
    static constexpr double reference_bandwidth_hz = 500;

    Receiver() { tune(700, 0, 500); }
    // Keeps the oscillators' phases, so that a change is heard without a click.
    void tune(int pitch_hz, int rit_hz, int bandwidth_hz);

    // antenna: the stations as audio tones at their own pitch (real). baseband: what is
    // added at the listening frequency itself (noise, static), complex, or null.
    // out: the receiver's audio, before the AGC. envelope, when given, gets the audio's
    // amplitude sample by sample (smooth: no ripple at the tones' own frequencies).
    void process(const float* antenna, const std::complex<float>* baseband, float* out,
                 std::size_t n, float* envelope = nullptr);

  private:
    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        std::complex<double> z1, z2;
        std::complex<double> run(std::complex<double> x) {
            const std::complex<double> y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    std::array<Biquad, 3> lowpass_;
    std::complex<double> down_{1, 0}, down_step_{1, 0};
    std::complex<double> up_{1, 0}, up_step_{1, 0};
    double makeup_ = 1;
};

// Automatic gain control after the filter, as a receiver's fast AGC with a hang. The
// gain is 1 while the audio stays below the threshold and brings any louder audio
// down to it. It looks look_ahead samples ahead, so that it is down before a peak
// reaches the output, and it goes down smoothly: the steepest gain the look-ahead
// allows, smoothed over 6 ms, so that the attack adds no clicks to the signal (its
// splatter stays more than 60 dB below the station). After the signal has gone it
// holds for 100 ms, so that the noise is not pumped up between one element and the
// next, then recovers at 400 dB a second (20 dB in 50 ms): a weak station after a
// loud one is heard within a few tens of milliseconds of the hang.
//
// Slow, it holds 0.4 s and recovers at 40 dB a second, as a receiver's slow AGC; off,
// its gain stays 1 (the output is still delayed by the look-ahead, so that the timing
// does not change with the choice).
class Agc {
  public:
    static constexpr std::size_t look_ahead = 48;
    static constexpr double hang_seconds = 0.1;
    static constexpr double recovery_db_per_second = 400;
    static constexpr double slow_hang_seconds = 0.4;
    static constexpr double slow_recovery_db_per_second = 40;
    Agc();
    void set_mode(AgcMode mode);
    void set_threshold(double t) { threshold_ = t; }
    double threshold() const { return threshold_; }
    // In place; the output is the input delayed by look_ahead samples. envelope: the
    // audio's amplitude as the receiver gives it, or null to go by the samples' own
    // size (which ripples with the tone, so the gain follows less smoothly).
    void process(float* x, const float* envelope, std::size_t n);
    void process(float* x, std::size_t n) { process(x, nullptr, n); }

  private:
    // A moving average over `length` samples, one of three in a row that round the
    // gain's corners.
    struct Box {
        static constexpr std::size_t length = 16;  // a power of two
        std::array<double, length> ring;
        double sum = length;
        std::size_t at = 0;
        Box() { ring.fill(1.0); }
        double run(double v) {
            sum += v - ring[at];
            ring[at] = v;
            at = (at + 1) & (length - 1);
            return sum * (1.0 / length);
        }
    };

    double threshold_ = 0.5;
    // The gains the last look_ahead + 1 input samples need, those that can still be
    // the least of the window, oldest first: a ring of queued_ from first_.
    struct Needed {
        std::uint64_t at;  // the input sample's number
        double gain;
    };
    std::array<Needed, look_ahead + 1> queue_{};
    std::size_t first_ = 0, queued_ = 0;
    std::uint64_t count_ = 0;
    std::array<float, look_ahead> delay_{};
    std::size_t at_ = 0;
    double level_ = 1;
    long hang_left_ = 0;
    bool off_ = false;
    long hang_samples_;
    double recovery_step_;
    std::array<Box, 3> smooth_;
};
