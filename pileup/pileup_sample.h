#pragma once
// A pile-up answering a CQ, rendered in the band with no window and no device: the
// operator's CQ as sidetone (the band muted meanwhile), the callers answering at
// their own pitches, and the run going on as Demo works it. The same options give
// the same samples.
#include <cstdint>
#include <vector>

#include "band/conditions.h"

struct PileupSampleOptions {
    BandConditions conditions;
    int callers = 4;  // the mean number answering each CQ
    int lid_percent = 0;
    int wpm = 28;
    double seconds = 20;
    double volume = 0.5;
};

// first_answers, when given, gets the pitch offsets of the callers that answered the
// first CQ.
std::vector<std::int16_t> render_pileup_sample(const PileupSampleOptions& options,
                                               std::vector<double>* first_answers = nullptr);
