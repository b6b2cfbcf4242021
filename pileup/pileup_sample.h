#pragma once
// A pile-up answering a CQ, rendered in the band with no window and no device: the
// operator's CQ as sidetone (the band muted meanwhile), the callers answering at
// their own pitches, and the run going on as Demo works it. The same options give
// the same samples.
#include <cstdint>
#include <string>
#include <vector>

#include "band/conditions.h"
#include "contest/defined_exchange.h"
#include "keyer/text.h"
#include "pileup/caller_draw.h"

class PileupObserver;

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
    // A contest definition the callers' calls and exchanges come from; null for the
    // serials of the one-station simulator's first contest type. It outlives the call.
    DefinedExchange* defined = nullptr;
    // Told of what the operator and the callers send and of each contact logged, as
    // the window's history is; null for none. It outlives the call.
    PileupObserver* observer = nullptr;
};

// One caller heard in the sample, as an answer key gives it.
struct PileupSampleCaller {
    Text call;
    double pitch_hz = 0;  // its tone as heard through the receiver (pitch, offset, RIT)
    int wpm = 0;
    double first_call_s = 0;  // when it was first heard, from the sample's start
    Text exchange;            // what it sends when worked, as keyed ("5NN 042")
    Text serial;              // the serial drawn for it (the truth, for a check)
};

// The operator's call in the sample: the conditions', or one no station has.
Text sample_operator_call(const BandConditions& conditions);

// first_answers, when given, gets the pitch offsets of the callers that answered the
// first CQ; heard, every caller heard in the sample, in the order they were first heard.
std::vector<std::int16_t> render_pileup_sample(const PileupSampleOptions& options,
                                               std::vector<double>* first_answers = nullptr,
                                               std::vector<PileupSampleCaller>* heard = nullptr);
// The answer key as CSV: a header, then one line per caller. with_exchange adds what
// each sends as a last column (a contest's pile-up, whose exchanges differ by caller),
// so that readers of the first four columns read on as they did.
std::string pileup_answer_key_csv(const std::vector<PileupSampleCaller>& callers,
                                  bool with_exchange = false);
