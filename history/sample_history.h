#pragma once
// A made-up history for the benchmark, the README's picture and the window tests:
// sessions on successive days, a learner getting faster, a few calls miscopied the
// way learners miscopy them, some practice. The same seed gives the same history.
#include "contest/clock.h"
#include "history/history_records.h"

struct SampleHistory {
    int sessions = 30;
    int contacts_per_session = 40;
    int practice_texts = 10;
    unsigned seed = 1;
    DateTime first_day = 46000.0;  // sessions start in the evening of this day and after
};

void write_sample_history(HistorySink& sink, const SampleHistory& shape);
