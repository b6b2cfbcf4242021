#pragma once
// Drawing a new caller for the pile-up: its call from the operator's pool, a pitch
// around the operator's (some right on it), its own speed and loudness, and its
// exchange drawn as the one-station simulator draws a tuned station's.
#include <cstdint>
#include <functional>
#include <vector>

#include "band/pileup_settings.h"
#include "contest/defined_exchange.h"
#include "contest/simulator_state.h"
#include "contest/station_tuning.h"
#include "keyer/random_source.h"
#include "pileup/pileup_caller.h"

// Callers sit within this many hertz of the operator's pitch.
inline constexpr int kCallerPitchSpreadHz = 300;
// Draws out of this many for one offset.
inline constexpr std::uint32_t kCallerOffsetSteps = 1u << 16;
// Out of 20 callers, this many flutter when the band's flutter is on.
inline constexpr std::uint32_t kCallerFlutterTwentieths = 5;

struct CallerDrawContext {
    const SimulatorState* tables = nullptr;  // county tables
    int contest_type = kRstSerial;
    int pool_choice = kPoolIntern;
    Text my_call;
    int wpm = 25;
    CallerSpeedRange speeds;
    int lid_percent = 0;          // share of careless operators, 0..100
    double level_spread_db = 12;  // callers' loudness spread
    long long serial_intervals = 0;
    // A contest definition in use: it draws the call and the exchange in place of the
    // contest type and the pool. Null for none.
    DefinedExchange* defined = nullptr;
    // A call already taken (in the pile-up now, or worked before).
    std::function<bool(const Text&)> call_taken;
};

// The mistakes that make sense in a contest type: a serial only where one is sent,
// a report only where one is sent. A definition's exchange is sent as it is drawn, so
// with one only the mistakes of calling remain.
std::vector<LidMistake> possible_mistakes(int contest_type, bool defined = false);

// An offset from the operator's pitch, from one draw: a bell around it within the
// spread, a share of the callers zero-beat (see band/pitch_spread.h). Callers pay no
// heed to each other's pitch, as on the air.
double draw_caller_offset(RandomSource& random);

// A new caller. previous_county carries over a county pick that draws no entry, as
// in tuning. The offsets of the callers on the air now do not move its pitch: on the
// air nobody keeps clear of the others (two on one frequency is the usual case).
PileupCaller draw_caller(RandomSource& random, const CallerDrawContext& ctx,
                         const CallDrawer& draw_call, const std::vector<double>& taken_offsets,
                         Text& previous_county, int id);
