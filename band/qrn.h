#pragma once
// Static (QRN), synthesised: sparse clicks that raise the floor and make it crackle,
// and every few seconds a burst of crashes lasting up to a second. It is broadband, so
// it is made where the receiver listens (complex, before the filter) and the filter
// shapes it: a narrow filter rings on each click as a real one does.
//
// Levels are relative to a station at the middle of the level spread, whose tone has
// amplitude 1 (0.5 on each side of the complex baseband).
#include <complex>
#include <cstddef>

#include "band/band_random.h"

class Qrn {
  public:
    Qrn(BandRandom random, int level);
    // Adds the static of the next n samples.
    void add_to(std::complex<float>* baseband, std::size_t n);

    // The mean time from the start of one burst to the next at a level, in seconds.
    static double mean_burst_interval_s(int level);
    // The size of the crashes at a level (the largest a crash starts at).
    static double crash_amplitude(int level);

  private:
    void plan_next_burst();
    BandRandom random_;
    int level_;
    double click_rate_;  // clicks per sample
    double click_amp_;
    double crash_amp_;
    // The click now ringing down, and the burst.
    std::complex<double> click_;
    double click_decay_;
    long until_burst_ = 0;  // samples until the next burst starts
    long burst_left_ = 0;   // samples left of the burst now sounding
    double crash_env_ = 0;  // the envelope of the crashes within the burst
    double crash_decay_ = 0;
    long next_crash_ = 0;  // samples until the next crash within the burst
};
