#pragma once
// A pile-up answering a CQ, rendered in the band with no window and no device: the
// operator's CQ as sidetone (the band muted meanwhile), the callers answering at
// their own pitches, and the run going on as Demo works it. The same options give
// the same samples.
#include <cstdint>
#include <string>
#include <vector>

#include "band/conditions.h"
#include "keyer/text.h"
#include "pileup/caller_draw.h"

struct PileupSampleOptions {
    BandConditions conditions;
    int callers = 4;  // the mean number answering each CQ
    int lid_percent = 0;
    int wpm = 28;
    CallerSpeedRange caller_speeds;
    // The operator's CQ ("<call>" stands for the call); empty: the usual one.
    Text cq_text;
    double seconds = 20;
    double volume = 0.5;
};

// One caller heard in the sample, as an answer key gives it.
struct PileupSampleCaller {
    Text call;
    double pitch_hz = 0;  // its tone as heard through the receiver (pitch, offset, RIT)
    int wpm = 0;
    double first_call_s = 0;  // when it was first heard, from the sample's start
};

// first_answers, when given, gets the pitch offsets of the callers that answered the
// first CQ; heard, every caller heard in the sample, in the order they were first heard.
std::vector<std::int16_t> render_pileup_sample(const PileupSampleOptions& options,
                                               std::vector<double>* first_answers = nullptr,
                                               std::vector<PileupSampleCaller>* heard = nullptr);
// The answer key as CSV: a header, then one line per caller.
std::string pileup_answer_key_csv(const std::vector<PileupSampleCaller>& callers);
