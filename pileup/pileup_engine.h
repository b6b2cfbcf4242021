#pragma once
// A pile-up in Run: the operator's CQ brings several callers back at once, each at its
// own pitch, speed and loudness. Only what the operator sends counts, as on the air:
// typing picks no one. A caller still sending when a message starts does not hear it;
// it finishes and calls again. A caller that hears its call answers (one character off,
// it sends its call again, corrected); the others finish what they are sending and wait
// while the operator works another. The operator copies the exchange, and the TU logs
// the contact; the callers not worked call again after it while new ones join. In Demo
// the engine plays the operator too, from the truth, with a human's delays.
//
// Time comes from the program's clock and every draw from its random source; the
// window calls poll() often (a few times a tenth of a second) and the engine acts on
// whatever has become due. The exchange, the log line, the count, rate and minutes
// left and the 60-minute period are the one-station simulator's own.
#include <iterator>
#include <optional>
#include <vector>

#include "contest/clock.h"
#include "contest/contest_view.h"
#include "contest/simulator_state.h"
#include "contest/station_tuning.h"
#include "keyer/random_source.h"
#include "pileup/caller_draw.h"
#include "pileup/log_check.h"
#include "pileup/pileup_audio.h"
#include "pileup/pileup_caller.h"

// Someone to tell of each contact logged (the history, the log check window).
class PileupObserver {
  public:
    virtual ~PileupObserver() = default;
    // The operator called CQ (Tune) with this many callers as the setting.
    virtual void pileup_cq(int /*callers*/) {}
    virtual void pileup_contact(const ContactCheck& /*contact*/) {}
    // The contest hour is over (a contact was logged after it); the window closes next.
    virtual void pileup_period_over() {}
    // The operator sent something (the CQ, a call, a query, the exchange, the TU).
    virtual void operator_sent(const Text& /*text*/) {}
    // A caller started sending `text` (its call, its exchange, a correction).
    virtual void caller_sent(const PileupCaller& /*caller*/, const Text& /*text*/) {}
};

// Counts of what happened, for the soak and the share checks.
struct PileupStats {
    int joined = 0;
    int gave_up = 0;
    int rounds = 0;
    int out_of_turn_calls = 0;
    int near_misses_taken = 0;
    int corrections = 0;
    int repeats = 0;
};

class PileupEngine {
  public:
    enum class Phase {
        kIdle,     // nothing started, or stopped
        kCq,       // the operator's CQ is going out
        kPicking,  // callers are calling; the operator picks one
        kWorking,  // a station was picked: its exchange comes, the operator copies it
        kSignOff,  // the operator's TU is going out
        kOver,     // the contest period has ended
    };

    PileupEngine(SimulatorState& sim, ContestView& view, RandomSource& random, const Clock& clock,
                 PileupAudio& audio, CallDrawer draw_call);

    // The mean number of callers answering each CQ (1..8), the share of careless
    // operators in percent (0..100) and the loudness spread of the callers in dB.
    void set_callers(int mean);
    void set_lid_percent(int percent);
    void set_level_spread_db(double db);
    int callers_setting() const { return mean_callers_; }
    // The callers' speeds around the operator's, for the callers drawn from now on.
    void set_caller_speeds(CallerSpeedRange speeds) { caller_speeds_ = held_inside(speeds); }

    void cq();    // the operator's CQ (Tune, F2); latches the mode
    void poll();  // time has passed: act on what is due (a poll while the engine is
                  // acting, from a view that calls back, waits for the next one)
    // The operator sends `text` now. Every way of sending comes here (Enter, the keys,
    // Demo, a key worked by hand): the callers take the text as operators on the air
    // would. "CQ ..." calls CQ; "TU ..." ends the contact under way, logging it when
    // the entry holds an accepted copy of the exchange; "AGN" or "?" alone while
    // working asks the station for its exchange again; a part of a call with "?"
    // makes the callers whose call holds it repeat; anything else is a call (with the
    // exchange after it, or not) that its station answers.
    void send_as_operator(const Text& text);
    // The operator's own key. While the operator keys by hand, keying_by_hand() says
    // how much longer the message may go on: the callers listening hear the keying
    // and hold what they were about to send, and no new round starts meanwhile. When
    // the operator stops, send_keyed() takes what was read from the key as
    // send_as_operator() takes a typed message (a keyed CQ also starts a pile-up, as
    // cq() does), except that it was heard already, as the key's own sidetone:
    // nothing is sounded again, and the callers answer from now.
    void keying_by_hand(double seconds_more);
    void send_keyed(const Text& text);
    // Enter: the message that fits where the contact stands. Nothing typed: the CQ. A
    // call typed: the call and the exchange. Working, with the exchange copied: the
    // TU (which logs); not copied yet (or "?" typed): "AGN?". A "?" in the entry sends
    // the entry as typed and is taken out of it.
    void send_entry();
    void send_exchange_again();  // the operator's call and exchange once more
    void ask_again();            // "AGN?": the station worked sends its exchange again
    void send_tu();              // "TU" alone: ends the contact (logged when copied)
    void stop();                 // everything falls silent (a mode change)
    // The CQ as sent (the call box's call put in for "<call>"); default "CQ TEST <call>".
    void set_cq_text(const Text& text) { cq_text_ = text; }
    Text cq_message() const;
    // The operator's exchange for the next contact: the definition's in use, with the
    // contact's number where its operator sends a serial; else "5NN" and three digits.
    Text operator_exchange() const;
    // The station being worked (or last picked), as the operator sent its call.
    Text his_call() const { return logged_call_; }
    void set_observer(PileupObserver* observer) { observer_ = observer; }
    // A contest definition in use from the next caller on: it draws the callers' calls
    // and exchanges, judges the copy, fills in Demo's, writes the log line and keeps the
    // score; its length is the period's. Null: the contest type of the window. Its owner
    // sets it back to null before it goes.
    void set_defined_exchange(DefinedExchange* defined) { defined_ = defined; }
    DefinedExchange* defined_exchange() const { return defined_; }

    Phase phase() const { return phase_; }
    // The truth: who is calling, who is being worked, and every contact logged.
    const std::vector<PileupCaller>& callers() const { return callers_; }
    const PileupCaller* worked() const;
    const std::vector<ContactCheck>& contacts() const { return contacts_; }
    const PileupStats& stats() const { return stats_; }
    // When the engine last moved on (a send, a pick, a log), in seconds of its clock.
    double last_progress() const { return last_progress_; }
    double now_seconds() const;
    // Nobody sends or is about to: the operator waits for a copy or a call.
    bool quiet() const;

  private:
    bool demo() const { return sim_.mode_index == kModeDemo; }
    bool operator_sending(double t) const { return t < op_until_; }
    bool callers_quiet(double t) const;
    // Sounds the operator's text from t; returns the ids of the callers that hear it
    // (those not sending at t). Those that hear it hold what they were about to send;
    // the others finish and call again, except the station being worked.
    std::vector<int> operator_sends(const Text& text, double t);
    // The callers hear the operator start at t (see operator_sends); the ids of those
    // that hear it.
    std::vector<int> hear_operator(double t);
    void call_cq(const Text& text);
    void start_round(double t);
    void start_cq(const Text& text, double t);
    void schedule(PileupCaller& c, double at, const Text& text);
    void silence_callers(double t);
    void start_due(double t);
    void pick(PileupCaller& c, const Text& sent_call, bool near_miss, double t);
    void take_sent_call(const Text& call, const std::vector<int>& heard, double t);
    void query(const Text& sent, const std::vector<int>& heard, double t);
    void exchange_again(const std::vector<int>& heard, double t);
    void end_contact(double t);
    void recall_when_quiet(double t);
    bool exchange_copy_matches(const Text& entry, Text& serial, Text& county) const;
    void log_contact(const Text& serial, const Text& county, double t);
    void demo_act(double t);
    PileupCaller* find(int id);
    CallerDrawContext draw_context() const;

    SimulatorState& sim_;
    ContestView& view_;
    RandomSource& random_;
    const Clock& clock_;
    PileupAudio& audio_;
    CallDrawer draw_call_;
    PileupObserver* observer_ = nullptr;
    DefinedExchange* defined_ = nullptr;
    DateTime epoch_;

    int mean_callers_ = 1;
    int lid_percent_ = 0;
    double level_spread_db_ = 12;
    CallerSpeedRange caller_speeds_;

    Phase phase_ = Phase::kIdle;
    std::vector<PileupCaller> callers_;
    std::vector<Text> worked_true_calls_;
    std::vector<ContactCheck> contacts_;
    PileupStats stats_;
    int next_id_ = 1;
    Text previous_county_;
    double op_until_ = 0;
    double last_progress_ = 0;

    Text cq_text_ = Text(std::begin(kUsualCqText), std::end(kUsualCqText) - 1);
    // Set while a message keyed by hand is taken: it has been heard already.
    bool keyed_ = false;
    // The station worked held its answer while the operator keyed.
    std::optional<int> held_id_;
    Text held_text_;
    // Set while the engine acts: a poll from a view calling back then waits.
    bool acting_ = false;

    // Picking: when the callers fell quiet.
    std::optional<double> quiet_since_;
    // Working: the station, the call the operator sent it, and whether it took a
    // call one character off its own.
    std::optional<int> worked_id_;
    Text logged_call_;
    bool near_miss_ = false;
    // Demo: what it types next, and when.
    std::optional<double> demo_at_;
    Text demo_text_;
};

const char* phase_name(PileupEngine::Phase phase);
// The operator's message calls CQ: its first word is "CQ".
bool is_cq_message(const Text& text);
