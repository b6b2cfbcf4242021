#pragma once
// A made-up history of drills for the README's pictures and the window tests: a
// learner working through Koch lessons day by day, instant rounds in which the
// weak characters slowly firm up, and call-sign rounds with rising scores. The
// same seed gives the same history.
#include "contest/clock.h"
#include "drills/drill_records.h"

struct SampleDrills {
    int days = 12;
    unsigned seed = 1;
    DateTime first_day = 46000.0;
};

void write_sample_drills(DrillSink& sink, const SampleDrills& shape);
