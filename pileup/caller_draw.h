#pragma once
// Drawing a new caller for the pile-up: its call from the operator's pool, a pitch
// apart from every other caller's, its own speed and loudness, and its exchange drawn
// as the one-station simulator draws a tuned station's.
#include <functional>
#include <vector>

#include "contest/simulator_state.h"
#include "contest/station_tuning.h"
#include "keyer/random_source.h"
#include "pileup/pileup_caller.h"

// Callers sit within this many hertz of the operator's pitch, never closer together
// than kCallerMinSpacingHz.
inline constexpr int kCallerPitchSpreadHz = 300;
inline constexpr int kCallerMinSpacingHz = 30;

struct CallerDrawContext {
    const SimulatorState* tables = nullptr;  // county tables
    int contest_type = kRstSerial;
    int pool_choice = kPoolIntern;
    Text my_call;
    int wpm = 25;
    int lid_percent = 0;          // share of careless operators, 0..100
    double level_spread_db = 12;  // callers' loudness spread
    long long serial_intervals = 0;
    // A call already taken (in the pile-up now, or worked before).
    std::function<bool(const Text&)> call_taken;
};

// The mistakes that make sense in a contest type: a serial only where one is sent,
// a report only where one is sent.
std::vector<LidMistake> possible_mistakes(int contest_type);

// An offset from the operator's pitch within the spread, kCallerMinSpacingHz from
// every offset in taken.
double draw_caller_offset(RandomSource& random, const std::vector<double>& taken);

// A new caller. previous_county carries over a county pick that draws no entry, as
// in tuning.
PileupCaller draw_caller(RandomSource& random, const CallerDrawContext& ctx,
                         const CallDrawer& draw_call, const std::vector<double>& taken_offsets,
                         Text& previous_county, int id);
