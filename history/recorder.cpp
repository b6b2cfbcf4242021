#include "history/recorder.h"

#include <cmath>
#include <utility>

#include "contest/qso_engine.h"
#include "contest/station_tuning.h"

namespace {

// The entry as the engine compares it: without the "?" that asks for a repeat,
// blanks and case.
Text judged_form(const Text& entry) {
    Text s;
    for (char16_t c : entry)
        if (c != u'?') s += c;
    return upper_ascii(trim(s));
}

// A pile-up contact's exchange in the form a single station's contact keeps it: the
// report first where the contest's exchange has one ("599 042", "599 DALL"), the
// county and serial alone where it has none ("LA 042").
Text stored_exchange(int contest_type, const Text& serial, const Text& county) {
    const Text parts = exchange_text(contest_type, serial, county);
    const bool report =
        contest_type == kRstSerial || contest_type == kTxCounty || contest_type == kTxCountyState;
    return report ? u"599 " + parts : parts;
}

bool extends(const Text& longer, const Text& start) {
    return longer.size() >= start.size() && longer.compare(0, start.size(), start) == 0;
}

}  // namespace

int contacts_per_hour(int contacts, DateTime start, DateTime end) {
    const double hours = (end - start) * 24.0;
    if (!(hours > 0)) return 0;
    return static_cast<int>(round_half_even(contacts / hours));
}

HistoryRecorder::HistoryRecorder(const SimulatorState& sim, const ContestView& view,
                                 const Keyer& keyer, const Clock& clock, HistorySink& sink)
    : sim_(sim), view_(view), keyer_(keyer), clock_(clock), sink_(sink) {}

int HistoryRecorder::keyer_wpm() const {
    // Tuning and practice set the keyer's dot from a speed; this goes back.
    return keyer_.dot_samples > 0
               ? static_cast<int>(std::lround(static_cast<double>(Keyer::one_wpm_dot_samples) /
                                              keyer_.dot_samples))
               : 0;
}

bool HistoryRecorder::recording_contest() const {
    return session_ && sim_.mode_index == session_->mode;
}

void HistoryRecorder::station_tuned() {
    finish_practice();
    const int mode = sim_.mode_index;
    if (session_ && session_->mode != mode) end_session(SessionEnd::kModeChange);
    if (session_ && session_->callers != 1) end_session(SessionEnd::kModeChange);
    if (mode != kModeRun && mode != kModeSnp) return;
    if (!session_) open_session(1);
    begin_contact(sim_.station_call, keyer_wpm());
}

void HistoryRecorder::open_session(int callers) {
    const DateTime now = clock_.now();
    SessionRecord s;
    s.start = now;
    s.end = now;
    s.mode = sim_.mode_index;
    s.contest_type = view_.contest_type();
    s.call_pool = view_.pool_choice();
    s.my_call = view_.call_box_text();
    s.speed = view_.speed_setting();
    s.pitch = view_.pitch_setting();
    s.spacing = keyer_.spacing_dots;
    s.callers = callers;
    if (band_conditions_) s.band = band_conditions_();
    if (definition_) s.contest = definition_->rules().definition().id;
    session_ = s;
    sink_.session_started(*session_);
}

void HistoryRecorder::contact_done(const ContactRecord& contact, DateTime now) {
    session_->contacts += 1;
    session_->end = now;
    session_->final_rate = contacts_per_hour(session_->contacts, session_->start, now);
    sink_.contact_logged(*session_, contact);
}

void HistoryRecorder::pileup_cq(int callers) {
    finish_practice();
    const int mode = sim_.mode_index;
    if (session_ && (session_->mode != mode || session_->callers != callers))
        end_session(SessionEnd::kModeChange);
    // A pile-up runs in Run; Demo works it by itself and is not the operator's.
    if (mode != kModeRun || session_) return;
    open_session(callers);
}

void HistoryRecorder::pileup_contact(const ContactCheck& c) {
    if (!recording_contest() || session_->callers == 1) return;
    const DateTime now = clock_.now();
    ContactRecord r;
    r.number = c.number;
    r.logged = now;
    r.call = c.logged_call;
    r.exchange = stored_exchange(c.contest_type, c.logged_serial, c.logged_county);
    r.station_wpm = c.station_wpm;
    r.seconds_to_log = c.seconds_to_log;
    r.call_queries = c.call_queries;
    r.exchange_queries = c.exchange_queries;
    // Each call sent that was not the station's, and the exchange copied wrong, count
    // as miscopies the way a wrong entry does with one station.
    for (const Text& sent : c.wrong_calls)
        r.wrong_entries.push_back({EntryPart::kCall, sent, c.true_call});
    if (c.verdict == Verdict::kWrongExchange)
        r.wrong_entries.push_back({EntryPart::kExchange, r.exchange,
                                   stored_exchange(c.contest_type, c.true_serial, c.true_county)});
    r.true_call = c.true_call;
    r.true_exchange = stored_exchange(c.contest_type, c.true_serial, c.true_county);
    r.verdict = static_cast<int>(c.verdict);
    r.scored = scored_by_definition(c.true_call);
    contact_done(r, now);
    if (period_minutes_left(now, sim_.start_time, definition_) <= 0) end_session(SessionEnd::kPeriod);
}

void HistoryRecorder::station_sending(const Text& text) {
    if (!recording_contest() || first_sent_ || text.empty()) return;
    first_sent_ = clock_.now();
}

void HistoryRecorder::entry_checked(const Text& entry) {
    if (!recording_contest()) return;
    const bool call = sim_.qso_state == kQsoWaitingForCall;
    const Text now = judged_form(entry);
    Text& last = call ? last_call_entry_ : last_exchange_entry_;
    bool& last_complete = call ? last_call_complete_ : last_exchange_complete_;
    // An entry the operator goes on typing is not wrong yet; one taken back or changed
    // was, if it was a complete attempt. The box is judged at every tick, so a tick may
    // catch a call half typed: an entry counts only when it was as long as what the
    // station sent (the call, or the exchange's number), or the operator asked about it
    // (the station answered it), and never when it was right as far as it went.
    const Text sent = call ? upper_ascii(sim_.station_call) : trim(sim_.station_exchange);
    const Text serial = upper_ascii(trim(sim_.serial_no));
    const bool right_so_far = extends(sent, last) || (!call && extends(serial, last));
    if (!last.empty() && !extends(now, last) && last_complete && !right_so_far)
        contact_.wrong_entries.push_back(
            {call ? EntryPart::kCall : EntryPart::kExchange, last, sent});
    const std::size_t full_length = call ? sent.size() : serial.size();
    last_complete = now.size() >= full_length || entry.find(u'?') != Text::npos;
    last = now;
}

void HistoryRecorder::query_taken() {
    if (!recording_contest()) return;
    if (sim_.qso_state == kQsoWaitingForCall)
        ++contact_.call_queries;
    else
        ++contact_.exchange_queries;
}

void HistoryRecorder::contact_logged(int number) {
    if (!recording_contest()) return;
    const DateTime now = clock_.now();
    contact_.number = number;
    contact_.logged = now;
    contact_.call = sim_.station_call;
    contact_.exchange = trim(sim_.station_exchange);
    contact_.seconds_to_log = first_sent_ ? (now - *first_sent_) * kSecondsPerDay : 0;
    contact_.scored = scored_by_definition(contact_.call);
    contact_done(contact_, now);

    // What follows (a duplicate in S&P) is a new try at the same station.
    begin_contact(Text(contact_.call), contact_.station_wpm);

    // The engine closes the window at the end of the contest period (a definition's
    // own length when one is in use).
    if (period_minutes_left(now, sim_.start_time, definition_) <= 0) end_session(SessionEnd::kPeriod);
}

void HistoryRecorder::text_played_out() {
    // A practice text played to its end (the engine waits for a reply next).
    if (practice_ && sim_.mode_index == kModePractice && sim_.qso_state == kQsoStationSending)
        finish_practice();
}

void HistoryRecorder::practice_queued(const Text& text, PracticeSource source) {
    if (session_) end_session(SessionEnd::kModeChange);
    finish_practice();
    PracticeRecord p;
    p.start = clock_.now();
    p.kind = source == PracticeSource::kRandomQso            ? PracticeKind::kRandomQso
             : !loaded_text_.empty() && text == loaded_text_ ? PracticeKind::kLoadedText
                                                             : PracticeKind::kSend;
    p.speed = keyer_wpm();
    practice_ = p;
    chars_at_practice_start_ = keyer_.chars_sent;
}

void HistoryRecorder::practice_stopped() {
    finish_practice();
}

void HistoryRecorder::mode_chosen(int mode_index) {
    if (session_ && session_->mode != mode_index) end_session(SessionEnd::kModeChange);
}

void HistoryRecorder::use_definition(const DefinedContest* defined, bool closing) {
    definition_ = defined;
    definition_contacts_ = defined ? defined->log().size() : 0;
    const std::string contest = defined ? defined->rules().definition().id : std::string();
    if (session_ && !closing && session_->contest != contest) end_session(SessionEnd::kModeChange);
}

std::optional<ScoredContact> HistoryRecorder::scored_by_definition(const Text& call) {
    if (!definition_ || session_->contest.empty()) return std::nullopt;
    // The engines tell the definition of a contact before they tell the recorder. A
    // station it no longer knew adds nothing to its log, and Demo's contacts, which
    // are not recorded, add to it too: only a new entry for this very call is this one.
    const std::vector<ScoredContact>& log = definition_->log();
    const bool added = log.size() > definition_contacts_;
    definition_contacts_ = log.size();
    if (!added || log.back().true_call != text_to_utf8(upper_ascii(call))) return std::nullopt;
    return log.back();
}

void HistoryRecorder::practice_text_loaded(const Text& text) {
    // The sender sends the box upper-cased; compare it the way it will be sent.
    loaded_text_ = upper_ascii(text);
}

void HistoryRecorder::close() {
    finish_practice();
    if (session_) end_session(SessionEnd::kClosed);
}

void HistoryRecorder::begin_contact(Text call, int station_wpm) {
    contact_ = ContactRecord{};
    contact_.call = std::move(call);
    contact_.station_wpm = station_wpm;
    first_sent_.reset();
    last_call_entry_.clear();
    last_exchange_entry_.clear();
    last_call_complete_ = last_exchange_complete_ = false;
}

void HistoryRecorder::end_session(SessionEnd reason) {
    const DateTime now = clock_.now();
    session_->end = now;
    session_->end_reason = reason;
    // The rate stays as the last contact left it: the minutes between that contact and
    // the close or the mode change were not operating, and counting them would give a
    // session two rates, one while it runs and a lower one once it has ended.
    sink_.session_ended(*session_);
    session_.reset();
}

void HistoryRecorder::finish_practice() {
    if (!practice_) return;
    PracticeRecord p = *practice_;
    practice_.reset();
    p.end = clock_.now();
    p.characters = keyer_.chars_sent - chars_at_practice_start_;
    // Stopped before the engine sent any of it: nothing was practised.
    if (p.characters <= 0) return;
    sink_.practice_recorded(p);
}
