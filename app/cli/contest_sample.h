#pragma once
// A sample of the band in a contest: stations running in it, each calling CQ with its
// call and giving its exchange to callers, as the contest's definition draws them. The
// stations and what they sent come back with the sound, for a key.
#include <cstdint>
#include <string>
#include <vector>

#include <memory>

#include "band/band_sample.h"
#include "contests/contest_rules.h"
#include "pileup/pileup_sample.h"

struct ContestSampleStation {
    std::string call;
    DrawnStation exchange;  // what it sends, field by field and keyed
};

struct ContestSample {
    std::vector<std::int16_t> sound;
    std::vector<ContestSampleStation> stations;
};

ContestSample render_contest_band_sample(const BandSampleOptions& options, const ContestRules& rules);

// A pile-up of the contest answering the operator's CQ: the callers' calls and
// exchanges drawn by the definition, worked as Demo works them. Each caller heard comes
// back with what it was drawn to send, field by field.
struct ContestPileupSample {
    std::vector<std::int16_t> sound;
    std::vector<PileupSampleCaller> heard;
    std::vector<DrawnStation> drawn;  // in the order of `heard`
    std::vector<ScoredContact> log;   // the contacts Demo logged, as the definition keeps them
};
ContestPileupSample render_contest_pileup_sample(PileupSampleOptions options,
                                                 std::shared_ptr<const ContestRules> rules);
