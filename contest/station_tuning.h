#pragma once
// Tuning brings in the next simulated station: it silences the keyer, latches the
// mode, gives the station its own pitch, speed and loudness, draws its call and
// composes everything it will send, then hands it to the QSO engine.
#include <cstdint>
#include <functional>
#include <string_view>

#include "contest/clock.h"
#include "contest/contest_observer.h"
#include "contest/contest_view.h"
#include "contest/defined_exchange.h"
#include "contest/simulator_state.h"
#include "keyer/keyer.h"
#include "keyer/random_source.h"

// Draws a station's call for the pool choice and contest type, never equal to
// the operator's call.
using CallDrawer = std::function<Text(RandomSource&, int pool_choice, int contest_type,
                                      std::u16string_view my_call)>;

class StationTuning {
  public:
    StationTuning(SimulatorState& sim, Keyer& keyer, ContestView& view, RandomSource& random,
                  const Clock& clock, CallDrawer draw_call);

    // The Tune button's handler: may be called while the keyer is sending.
    void tune();
    // Someone to tell of each new station (the history recorder); nullptr for nobody.
    void set_observer(ContestObserver* observer) {
        observer_ = observer ? observer : &ContestObserver::none();
    }
    // A contest definition's exchange in place of the contest type's; nullptr for none.
    // Its owner clears it here before it goes.
    void set_defined_exchange(DefinedExchange* defined) { defined_ = defined; }

  private:
    SimulatorState& sim_;
    Keyer& keyer_;
    ContestView& view_;
    RandomSource& random_;
    const Clock& clock_;
    CallDrawer draw_call_;
    DefinedExchange* defined_ = nullptr;
    ContestObserver* observer_ = &ContestObserver::none();
};

// The pieces of a station, each with its own draws, in the order tuning makes them.
Text opening_message(RandomSource& random, int mode_index, const Text& call, const Text& my_call);
// Whole units (minutes: 1440 a day; ten-second intervals: 8640) from start to now.
// The clock is a day count, so an exact minute comes out a hair short; a tolerance
// well under a millisecond keeps it whole.
std::int64_t elapsed_whole_units(DateTime now, DateTime start_time, double units_per_day);
// Whole minutes left of the contest hour begun at start_time; none or fewer once it is over.
std::int64_t contest_minutes_left(DateTime now, DateTime start_time);
// k: whole ten-second intervals since the start of the contest period.
std::int64_t serial_intervals(DateTime now, DateTime start_time);
Text draw_serial(RandomSource& random, std::int64_t intervals);
// A station's exchange as sent, and the county it holds.
struct StationExchange {
    Text exchange;
    Text county;
};
// Draws the exchange of the station `call` with `serial` from the county tables; a
// pick that draws no entry keeps previous_county. A type without an exchange of its
// own gives an empty exchange.
StationExchange draw_exchange(RandomSource& random, const SimulatorState& tables, const Text& call,
                              const Text& serial, const Text& previous_county, int contest_type);
// Sets sim.station_exchange (and sim.county where the pick draws an entry).
void compose_exchange(RandomSource& random, SimulatorState& sim, int contest_type);
// The answer, built from the operator's call `me` and the exchange x.
Text compose_reply(RandomSource& random, const Text& me, const Text& x);
