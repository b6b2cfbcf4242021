#pragma once
// The QSO engine plays the simulated station's side of each contact and judges
// the operator's: once a second (tick) it looks at the entry while the station
// is silent, and the keyer's played-out notice moves it on after each text.
//
// qso_state: 0 station sending (opening, repeat of its call, duplicate notice,
// S&P sign-off); 1 sending its exchange; 3 waiting for the call; 4 waiting for
// the exchange; 5 sending the Run/Demo sign-off; 6 sign-off played, tune next.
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

class QsoEngine {
  public:
    // tune: what the Tune button does (the engine tunes the next station itself).
    QsoEngine(SimulatorState& sim, Keyer& keyer, ContestView& view, RandomSource& random,
              const Clock& clock, std::function<void()> tune);

    void tick();              // the one-second timer (put off while stop_sending waits)
    void station_finished();  // the keyer has played out what it was given
    // Someone to tell what happens (the history recorder); nullptr for nobody.
    void set_observer(ContestObserver* observer) {
        observer_ = observer ? observer : &ContestObserver::none();
    }
    // A contest definition's exchange in place of the contest type's; nullptr for none.
    // Its owner clears it here before it goes.
    void set_defined_exchange(DefinedExchange* defined) { defined_ = defined; }

  private:
    Text exchange_caption() const { return defined_ ? defined_->exchange_caption() : Text(u"Exchange >"); }
    bool copy_accepted(const Text& entry, int contest_type) const;
    void call_check();
    void exchange_check();
    void log_contact(int contest_type, const Text& entry);
    void demo_fill();
    bool take_query_from_entry();
    void send(const Text& text);

    SimulatorState& sim_;
    Keyer& keyer_;
    ContestView& view_;
    RandomSource& random_;
    const Clock& clock_;
    std::function<void()> tune_;
    ContestObserver* observer_ = &ContestObserver::none();
    DefinedExchange* defined_ = nullptr;
    // Demo has sent a duplicate notice: once it has played, Demo moves on to a new
    // station instead of copying the same call again for ever.
    bool demo_duplicate_notice_ = false;
    // A tick came while a handler waited for the keyer; it runs once the wait is over.
    bool tick_owed_ = false;
};

// True when a, read as a decimal whole number (0 when it is not one), equals b,
// read the same way (-1 when it is not one): two unreadable texts never match.
bool same_number(std::u16string_view a, std::u16string_view b);
// The text right-aligned in width columns, or its last width characters.
Text pad_left(std::u16string_view text, int width);
// The text left-aligned in width columns, or its first width characters.
Text pad_right(std::u16string_view text, int width);
// Whether call stands as a whole item in worked_calls ("CALL." run together).
bool worked_before(std::u16string_view worked_calls, std::u16string_view call);
// The log line of contact n, or empty for a contest type that has no log form.
Text log_line(int n, const Text& time, const SimulatorState& sim, int contest_type);
// The same line for a station given by its call, county and serial.
Text log_line(int n, const Text& time, const Text& call, const Text& county, const Text& serial,
              int contest_type);
// The log line of contact n with a station of a contest definition: `fields` are its
// fields as logged, each after a blank.
Text defined_log_line(int n, const Text& time, const Text& call, const Text& fields);
// The minutes left of the period begun at start_time: the definition's length when one
// is in use, else the contest hour.
std::int64_t period_minutes_left(DateTime now, DateTime start_time, const DefinedExchange* defined);
// The progress panel after contact n; elapsed_days since the start of the period.
Text progress_text(int n, double elapsed_days, std::int64_t minutes_remaining);
// Nearest whole number, halves to the even neighbour.
std::int64_t round_half_even(double v);
