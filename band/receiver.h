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
    // out: the receiver's audio, before the AGC.
    void process(const float* antenna, const std::complex<float>* baseband, float* out,
                 std::size_t n);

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

// Automatic gain control after the filter. The gain is 1 while the audio stays below
// the threshold and brings any louder audio down to it; it falls at once, looking
// 2 ms ahead so that the output never overshoots, and recovers over about 300 ms, so
// that a loud signal pumps the noise down between its elements.
class Agc {
  public:
    static constexpr std::size_t look_ahead = 16;
    Agc();
    void set_threshold(double t) { threshold_ = t; }
    double threshold() const { return threshold_; }
    // In place; the output is the input delayed by look_ahead samples.
    void process(float* x, std::size_t n);

  private:
    double threshold_ = 0.5;
    double release_;
    double envelope_ = 0;
    std::array<float, look_ahead> delay_{};
    std::size_t at_ = 0;
};
