#pragma once
// A sample of the band with no keyer and no device: a few stations calling CQ around
// the operator's frequency, each calling again after a short pause, in the band's
// conditions. The same options give the same samples.
#include <cstdint>
#include <vector>

#include "band/conditions.h"

struct BandSampleOptions {
    BandConditions conditions;
    int wpm = 25;  // the stations send within 3 wpm of this
    double seconds = 30;
    double volume = 0.5;  // of full scale
    int stations = 3;     // the first one close to the operator's frequency
};

std::vector<std::int16_t> render_band_sample(const BandSampleOptions& options);
