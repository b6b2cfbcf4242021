#pragma once
// The history recorder: it watches tuning, the QSO engine and the practice sender
// and hands what the operator did to a HistorySink. It only reads what it is shown
// (the simulator state, the window's settings, the keyer, the clock), so the
// contest runs exactly as it would without it.
//
// A contest session runs from the first station tuned in Run or S&P until the
// contest period ends, another mode is chosen or latched, or the program closes.
// Demo is the program's work, not the operator's, and is not recorded.
#include <functional>
#include <optional>

#include "contest/clock.h"
#include "contest/contest_observer.h"
#include "contest/contest_view.h"
#include "contest/simulator_state.h"
#include "contests/defined_contest.h"
#include "history/history_records.h"
#include "keyer/keyer.h"
#include "pileup/pileup_engine.h"
#include "practice/practice_observer.h"

class HistoryRecorder final : public ContestObserver,
                              public PracticeObserver,
                              public PileupObserver {
  public:
    HistoryRecorder(const SimulatorState& sim, const ContestView& view, const Keyer& keyer,
                    const Clock& clock, HistorySink& sink);

    // ContestObserver
    void station_tuned() override;
    void station_sending(const Text& text) override;
    void entry_checked(const Text& entry) override;
    void query_taken() override;
    void contact_logged(int number) override;
    void text_played_out() override;
    // PracticeObserver
    void practice_queued(const Text& text, PracticeSource source) override;
    void practice_stopped() override;
    // PileupObserver: a pile-up session runs from its first CQ, like one of Tune.
    void pileup_cq(int callers) override;
    void pileup_contact(const ContactCheck& contact) override;

    // The operator chose an item of the mode box.
    void mode_chosen(int mode_index);
    // The practice box now holds this text, read from a file.
    void practice_text_loaded(const Text& text);
    // The program is closing: whatever is open ends now.
    void close();

    // The contest definition in use from now on; null for the Contest Exchange group.
    // Another contest ends the session in progress, as a change of mode does; with
    // `closing` the program is closing, and the session ends with it instead. The
    // definition's owner sets it back to null before it goes.
    void use_definition(const DefinedContest* defined, bool closing = false);

    bool session_open() const { return session_.has_value(); }
    // Where a new session reads the live band's conditions (empty text: the band is off).
    void set_band_conditions(std::function<Text()> conditions) {
        band_conditions_ = std::move(conditions);
    }

  private:
    bool recording_contest() const;
    // Starts a session in the mode latched now, for one station or a pile-up.
    void open_session(int callers);
    // The session's figures after a contact logged now, handed on with it.
    void contact_done(const ContactRecord& contact, DateTime now);
    // A new try at a station: nothing sent, typed or asked yet.
    void begin_contact(Text call, int station_wpm);
    void end_session(SessionEnd reason);
    void finish_practice();
    int keyer_wpm() const;
    // The definition's record of the contact with `call` logged just now, if it made one.
    std::optional<ScoredContact> scored_by_definition(const Text& call);

    const SimulatorState& sim_;
    const ContestView& view_;
    const Keyer& keyer_;
    const Clock& clock_;
    HistorySink& sink_;

    std::function<Text()> band_conditions_;
    const DefinedContest* definition_ = nullptr;
    // The contacts in the definition's log when the last one was taken from it.
    std::size_t definition_contacts_ = 0;
    std::optional<SessionRecord> session_;
    // The contact in progress with the station tuned last.
    ContactRecord contact_;
    std::optional<DateTime> first_sent_;
    Text last_call_entry_;
    Text last_exchange_entry_;
    // Whether each was a complete attempt rather than one caught while being typed.
    bool last_call_complete_ = false;
    bool last_exchange_complete_ = false;

    std::optional<PracticeRecord> practice_;
    std::int32_t chars_at_practice_start_ = 0;
    Text loaded_text_;
};

// Contacts per hour over a session that ran from start to end.
int contacts_per_hour(int contacts, DateTime start, DateTime end);
