#pragma once
// How one station's signal fades: a slowly varying random gain close to Rayleigh
// (QSB), and for some stations a fast flutter on top. The gain's mean square is 1, so
// a station's level is its average over a long time. A station's fading only runs
// while it sends: next() is called once per sample it sends.
#include <complex>
#include <cstdint>

#include "band/band_random.h"
#include "band/conditions.h"

class Fading {
  public:
    // flutter_hz 0: no flutter. With Qsb::off and no flutter the gain is always 1.
    Fading(BandRandom random, Qsb qsb, double flutter_hz);
    Fading() : Fading(BandRandom(0), Qsb::off, 0) {}

    // The gain for the next sample.
    double next() {
        double g = 1.0;
        if (slow_.on) {
            if (slow_.left == 0) slow_.step(random_);
            g = slow_.value();
        }
        if (fast_.on) {
            if (fast_.left == 0) fast_.step(random_);
            g *= fast_.value();
        }
        return g;
    }

    // The rate at which the QSB of a new station fades (Hz of the fading process),
    // drawn for each station within the range of its setting.
    static double qsb_rate_hz(Qsb qsb, BandRandom& random);

  private:
    // A complex Gaussian process through two one-pole low-passes, worked out every
    // `hop` samples; its magnitude is interpolated in between.
    struct Process {
        double a = 0;     // pole
        double norm = 1;  // makes the magnitude's mean square 1
        std::complex<double> s1, s2;
        double from = 1, to = 1;
        int hop = 1, left = 0;
        bool on = false;
        void start(double rate_hz, int hop_samples, BandRandom& random);
        void step(BandRandom& random);
        double value() {
            --left;
            return to + (from - to) * static_cast<double>(left) / hop;
        }
    };
    BandRandom random_;
    Process slow_, fast_;
};
