#pragma once
// A sample of the band in a contest: stations running in it, each calling CQ with its
// call and giving its exchange to callers, as the contest's definition draws them. The
// stations and what they sent come back with the sound, for a key.
#include <cstdint>
#include <string>
#include <vector>

#include "band/band_sample.h"
#include "contests/contest_rules.h"

struct ContestSampleStation {
    std::string call;
    DrawnStation exchange;  // what it sends, field by field and keyed
};

struct ContestSample {
    std::vector<std::int16_t> sound;
    std::vector<ContestSampleStation> stations;
};

ContestSample render_contest_band_sample(const BandSampleOptions& options, const ContestRules& rules);
