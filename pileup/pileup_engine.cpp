#include "pileup/pileup_engine.h"

#include <algorithm>
#include <string>

#include "contest/exchange_rules.h"
#include "contest/qso_engine.h"
#include "pileup/caller_matching.h"
#include "pileup/morse_timing.h"

namespace {

// Callers fall silent, wait this long for the operator, and call again.
constexpr double kRecallAfterSeconds = 5.0;

Text three_digits(int n) {
    std::string s = std::to_string(1000 + (n % 1000));
    return Text(s.begin() + 1, s.end());
}

// A delay of lo to hi seconds in whole milliseconds.
double delay(RandomSource& random, double lo, double hi) {
    const auto span = static_cast<std::uint32_t>((hi - lo) * 1000.0);
    return lo + static_cast<double>(random.random_below(span + 1)) / 1000.0;
}

}  // namespace

const char* phase_name(PileupEngine::Phase phase) {
    switch (phase) {
        case PileupEngine::Phase::kIdle:
            return "idle";
        case PileupEngine::Phase::kCq:
            return "cq";
        case PileupEngine::Phase::kPicking:
            return "picking";
        case PileupEngine::Phase::kWorking:
            return "working";
        case PileupEngine::Phase::kSignOff:
            return "sign-off";
        case PileupEngine::Phase::kOver:
            return "over";
    }
    return "?";
}

PileupEngine::PileupEngine(SimulatorState& sim, ContestView& view, RandomSource& random,
                           const Clock& clock, PileupAudio& audio, CallDrawer draw_call)
    : sim_(sim),
      view_(view),
      random_(random),
      clock_(clock),
      audio_(audio),
      draw_call_(std::move(draw_call)),
      epoch_(clock.now()) {}

void PileupEngine::set_callers(int mean) {
    mean_callers_ = std::clamp(mean, 1, 8);
}
void PileupEngine::set_lid_percent(int percent) {
    lid_percent_ = std::clamp(percent, 0, 100);
}
void PileupEngine::set_level_spread_db(double db) {
    level_spread_db_ = std::clamp(db, 0.0, 40.0);
}

double PileupEngine::now_seconds() const {
    return (clock_.now() - epoch_) * kSecondsPerDay;
}

const PileupCaller* PileupEngine::worked() const {
    if (!worked_id_) return nullptr;
    for (const PileupCaller& c : callers_)
        if (c.id == *worked_id_) return &c;
    return nullptr;
}

PileupCaller* PileupEngine::find(int id) {
    for (PileupCaller& c : callers_)
        if (c.id == id) return &c;
    return nullptr;
}

bool PileupEngine::callers_quiet(double t) const {
    for (const PileupCaller& c : callers_)
        if (c.due_at || c.sending_until > t) return false;
    return true;
}

bool PileupEngine::quiet() const {
    const double t = now_seconds();
    return phase_ != Phase::kCq && phase_ != Phase::kSignOff && !operator_sending(t) &&
           callers_quiet(t);
}

CallerDrawContext PileupEngine::draw_context() const {
    CallerDrawContext ctx;
    ctx.tables = &sim_;
    ctx.contest_type = view_.contest_type();
    ctx.pool_choice = view_.pool_choice();
    ctx.my_call = view_.call_box_text();
    ctx.wpm = view_.speed_setting();
    ctx.speeds = caller_speeds_;
    ctx.lid_percent = lid_percent_;
    ctx.level_spread_db = level_spread_db_;
    ctx.serial_intervals = serial_intervals(clock_.now(), sim_.start_time);
    ctx.defined = defined_;
    ctx.call_taken = [this](const Text& call) {
        for (const PileupCaller& c : callers_)
            if (same_text_ignoring_case(c.call, call)) return true;
        for (const Text& w : worked_true_calls_)
            if (same_text_ignoring_case(w, call)) return true;
        return worked_before(sim_.worked_calls, call);
    };
    return ctx;
}

Text PileupEngine::operator_exchange() const {
    const int n = view_.log_count() + 1;
    // A contest's operator sends what its definition has them send; a definition that
    // gives them nothing leaves the usual report and serial.
    if (defined_) {
        const std::string serial = std::to_string(n);
        Text sent = trim(defined_->operator_exchange(Text(serial.begin(), serial.end())));
        if (!sent.empty()) return upper_ascii(sent);
    }
    return u"5NN " + three_digits(n);
}

Text PileupEngine::cq_message() const {
    Text text = upper_ascii(trim(cq_text_));
    const Text mark = u"<CALL>";
    for (std::size_t at = text.find(mark); at != Text::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), upper_ascii(view_.call_box_text()));
    // A CQ that does not start with "CQ" would not be taken for one.
    if (text.rfind(u"CQ", 0) != 0) text = u"CQ " + text;
    return trim(text);
}

std::vector<int> PileupEngine::operator_sends(const Text& text, double t) {
    if (!keyed_) audio_.send_sidetone(text, view_.speed_setting(), view_.pitch_setting());
    op_until_ = keyed_ ? t : t + morse_seconds(text, view_.speed_setting());
    last_progress_ = t;
    if (observer_) observer_->operator_sent(text);
    return hear_operator(t);
}

std::vector<int> PileupEngine::hear_operator(double t) {
    std::vector<int> heard;
    for (PileupCaller& c : callers_) {
        if (c.sending_until <= t) {
            // Listening (or about to send): it hears the operator and holds its send.
            c.due_at.reset();
            heard.push_back(c.id);
        } else if (!worked_id_ || c.id != *worked_id_) {
            // Still sending, it did not hear the message start: it finishes and calls.
            schedule(c, c.sending_until + delay(random_, 0.1, 0.4), c.calling_text());
        }
    }
    return heard;
}

void PileupEngine::schedule(PileupCaller& c, double at, const Text& text) {
    c.due_at = at;
    c.due_text = text;
}

void PileupEngine::silence_callers(double t) {
    for (PileupCaller& c : callers_) {
        if (c.sending_until > t) audio_.stop_caller(c.id);
        c.sending_until = std::min(c.sending_until, t);
        c.due_at.reset();
    }
}

void PileupEngine::start_due(double t) {
    for (PileupCaller& c : callers_) {
        if (!c.due_at || *c.due_at > t) continue;
        audio_.send_caller(c.id, c.due_text, c.voice);
        if (!c.first_heard) c.first_heard = *c.due_at;
        c.sending_until = *c.due_at + morse_seconds(c.due_text, c.voice.wpm);
        c.due_at.reset();
        last_progress_ = t;
        if (observer_) observer_->caller_sent(c, c.due_text);
    }
}

void PileupEngine::cq() {
    call_cq(cq_message());
}

void PileupEngine::call_cq(const Text& text) {
    if (sim_.period_over) return;
    if (view_.mode_box_enabled()) {
        sim_.mode_index = view_.mode_box_index();
        view_.set_mode_box_enabled(false);
    }
    view_.focus_entry();
    if (observer_) observer_->pileup_cq(mean_callers_);
    start_cq(text, now_seconds());
}

void PileupEngine::start_cq(const Text& text, double t) {
    worked_id_.reset();
    demo_at_.reset();
    view_.set_reply_caption(u"Call >");
    operator_sends(text, t);
    phase_ = Phase::kCq;
}

void PileupEngine::start_round(double t) {
    ++stats_.rounds;
    // Those that called often enough without being worked give up.
    const auto before = callers_.size();
    callers_.erase(std::remove_if(callers_.begin(), callers_.end(),
                                  [](const PileupCaller& c) { return c.tries >= c.max_tries; }),
                   callers_.end());
    stats_.gave_up += static_cast<int>(before - callers_.size());

    // New callers join, so that on average the setting's number answer.
    const int target = std::max(1, mean_callers_ - 1 + static_cast<int>(random_.random_below(3)));
    const CallerDrawContext ctx = draw_context();
    while (static_cast<int>(callers_.size()) < target) {
        std::vector<double> offsets;
        for (const PileupCaller& c : callers_) offsets.push_back(c.voice.pitch_offset_hz);
        callers_.push_back(
            draw_caller(random_, ctx, draw_call_, offsets, previous_county_, next_id_++));
        ++stats_.joined;
    }
    for (PileupCaller& c : callers_) {
        ++c.tries;
        c.called_out_of_turn = false;
        // One still sending calls again once it is done.
        schedule(c, std::max(t, c.sending_until) + delay(random_, 0.1, 0.6), c.calling_text());
    }
    worked_id_.reset();
    quiet_since_.reset();
    demo_at_.reset();
    view_.set_reply_caption(u"Call >");
    // The robot text shows this round's callers, as it shows one station's.
    view_.clear_robot_text();
    phase_ = Phase::kPicking;
    last_progress_ = t;
}

namespace {

// A guard that marks the engine as acting while it lives.
class Acting {
  public:
    explicit Acting(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Acting() { flag_ = was_; }
    Acting(const Acting&) = delete;
    Acting& operator=(const Acting&) = delete;

  private:
    bool& flag_;
    bool was_;
};

bool starts_with_word(const Text& text, std::u16string_view word) {
    return text.rfind(word, 0) == 0 && (text.size() == word.size() || text[word.size()] == u' ');
}

bool holds_word(const Text& text, std::u16string_view word) {
    for (std::size_t at = text.find(word); at != Text::npos; at = text.find(word, at + 1)) {
        const bool starts = at == 0 || text[at - 1] == u' ';
        const std::size_t end = at + word.size();
        if (starts && (end == text.size() || text[end] == u' ' || text[end] == u'?')) return true;
    }
    return false;
}

}  // namespace

bool is_cq_message(const Text& text) {
    return starts_with_word(upper_ascii(trim(text)), u"CQ");
}

void PileupEngine::poll() {
    if (phase_ == Phase::kIdle || phase_ == Phase::kOver) return;
    // Called back from inside the engine (a view's signal as it sets the entry): the
    // engine is half-way through a change, and the next poll comes soon enough.
    if (acting_) return;
    const Acting acting(acting_);
    const double t = now_seconds();
    if (!operator_sending(t)) {
        switch (phase_) {
            case Phase::kCq:
            case Phase::kSignOff:
                start_round(op_until_);
                break;
            case Phase::kPicking:
                recall_when_quiet(t);
                break;
            case Phase::kWorking:
                if (!worked()) start_round(t);
                break;
            default:
                break;
        }
    }
    start_due(t);
    if (demo() && !operator_sending(t)) demo_act(t);
}

void PileupEngine::recall_when_quiet(double t) {
    if (!callers_quiet(t)) {
        quiet_since_.reset();
        return;
    }
    if (!quiet_since_) quiet_since_ = t;
    // Nobody answered: they call again, and that counts as a try.
    if (t - *quiet_since_ >= kRecallAfterSeconds) start_round(t);
}

void PileupEngine::send_as_operator(const Text& sent_text) {
    if (phase_ == Phase::kIdle || phase_ == Phase::kOver) return;
    const Text sent = upper_ascii(trim(sent_text));
    if (sent.empty()) return;
    const Acting acting(acting_);
    const double t = now_seconds();
    // What was due by now went out before the operator's first element.
    start_due(t);
    quiet_since_.reset();
    demo_at_.reset();
    if (starts_with_word(sent, u"CQ")) {
        start_cq(sent, t);
        return;
    }
    const std::vector<int> heard = operator_sends(sent, t);
    if (starts_with_word(sent, u"TU")) {
        end_contact(t);
        return;
    }
    const bool working = phase_ == Phase::kWorking && worked();
    if (working && (sent == u"?" || holds_word(sent, u"AGN"))) {
        exchange_again(heard, t);
        return;
    }
    // The exchange alone (a logger's key after the call on a key of its own): the
    // station worked, if it heard it, answers as it does the call and exchange.
    if (working && sent == upper_ascii(operator_exchange())) {
        PileupCaller& c = *find(*worked_id_);
        if (std::find(heard.begin(), heard.end(), c.id) != heard.end())
            pick(c, logged_call_, near_miss_, t);
        return;
    }
    // "AGN" with nobody worked asks them all to call again, as "?" alone does.
    if (!working && holds_word(sent, u"AGN")) {
        query(u"?", heard, t);
        return;
    }
    if (sent.find(u'?') != Text::npos) {
        query(sent, heard, t);
        return;
    }
    // A call, with the exchange after it or not.
    take_sent_call(sent.substr(0, sent.find(u' ')), heard, t);
}

void PileupEngine::keying_by_hand(double seconds_more) {
    if (phase_ == Phase::kIdle || phase_ == Phase::kOver || acting_) return;
    const Acting acting(acting_);
    const double t = now_seconds();
    start_due(t);
    op_until_ = std::max(op_until_, t + std::max(0.0, seconds_more));
    // The station worked, about to answer, waits for the operator to finish (a call
    // keyed, a pause, then the exchange): it answers after the message unless the
    // message asks something else of it.
    if (const PileupCaller* c = worked(); c && c->due_at && c->sending_until <= t) {
        held_id_ = c->id;
        held_text_ = c->due_text;
    }
    hear_operator(t);
}

void PileupEngine::send_keyed(const Text& text) {
    keyed_ = true;
    if (phase_ == Phase::kIdle && is_cq_message(text))
        call_cq(upper_ascii(trim(text)));
    else
        send_as_operator(text);
    keyed_ = false;
    PileupCaller* c = phase_ == Phase::kWorking && held_id_ && worked_id_ == held_id_ ? find(*held_id_) : nullptr;
    const double t = now_seconds();
    if (c && !c->due_at && c->sending_until <= t)
        schedule(*c, std::max(t, op_until_) + delay(random_, 0.2, 0.5), held_text_);
    held_id_.reset();
}

void PileupEngine::query(const Text& sent, const std::vector<int>& heard, double t) {
    (void)t;
    std::vector<Text> calls;
    for (const PileupCaller& c : callers_) calls.push_back(c.call);
    const std::vector<CallerReaction> reactions = react_to(sent, calls);
    for (std::size_t i = 0; i < callers_.size(); ++i) {
        PileupCaller& c = callers_[i];
        if (reactions[i] != CallerReaction::kRepeat ||
            std::find(heard.begin(), heard.end(), c.id) == heard.end())
            continue;
        ++stats_.repeats;
        ++c.call_queries;
        schedule(c, op_until_ + delay(random_, 0.1, 0.5), c.calling_text());
    }
}

void PileupEngine::take_sent_call(const Text& sent, const std::vector<int>& heard, double t) {
    std::vector<Text> calls;
    for (const PileupCaller& c : callers_) calls.push_back(c.call);
    const std::vector<CallerReaction> reactions = react_to(sent, calls);
    const auto hears = [&](const PileupCaller& c) {
        return std::find(heard.begin(), heard.end(), c.id) != heard.end();
    };

    // One station answers: its own call, or a call one character off that a careless
    // operator takes, or that a station has corrected once already and now gives in to.
    for (std::size_t i = 0; i < callers_.size(); ++i) {
        PileupCaller& c = callers_[i];
        if (!hears(c)) continue;
        const bool near_miss =
            reactions[i] == CallerReaction::kCorrect && c.lid == LidMistake::kTakesNearMiss;
        const bool gives_in = reactions[i] == CallerReaction::kCorrect && c.corrected == sent;
        if (reactions[i] == CallerReaction::kAnswer || near_miss || gives_in) {
            if (near_miss) ++stats_.near_misses_taken;
            pick(c, sent, near_miss, t);
            return;
        }
    }
    for (std::size_t i = 0; i < callers_.size(); ++i) {
        PileupCaller& c = callers_[i];
        if (reactions[i] != CallerReaction::kCorrect || !hears(c)) continue;
        ++stats_.corrections;
        c.corrected = sent;
        c.wrong_calls.push_back(sent);
        schedule(c, op_until_ + delay(random_, 0.1, 0.4), c.call + u" " + c.call);
    }
    // Nobody answers: a contact under way is still the one it was.
}

void PileupEngine::pick(PileupCaller& c, const Text& sent_call, bool near_miss, double t) {
    const bool new_contact = phase_ != Phase::kWorking || !worked_id_ || *worked_id_ != c.id;
    const double answer_at = op_until_ + delay(random_, 0.2, 0.6);
    schedule(c, answer_at, c.reply);
    if (!new_contact) return;  // the call and exchange again: it answers again
    view_.set_entry_text({});
    view_.set_reply_caption(defined_ ? defined_->exchange_caption() : Text(u"Exchange >"));
    view_.clear_robot_text();
    worked_id_ = c.id;
    logged_call_ = sent_call;
    if (!same_text_ignoring_case(sent_call, c.call) &&
        std::find(c.wrong_calls.begin(), c.wrong_calls.end(), sent_call) == c.wrong_calls.end())
        c.wrong_calls.push_back(sent_call);
    near_miss_ = near_miss;
    // A careless operator calls over the contact under way.
    for (PileupCaller& other : callers_) {
        if (other.id == c.id || other.lid != LidMistake::kOutOfTurn || other.called_out_of_turn)
            continue;
        other.called_out_of_turn = true;
        ++stats_.out_of_turn_calls;
        schedule(other, answer_at + delay(random_, 0.3, 1.0), other.call);
    }
    last_progress_ = t;
    phase_ = Phase::kWorking;
}

bool PileupEngine::exchange_copy_matches(const Text& entry, Text& serial, Text& county) const {
    const PileupCaller* c = worked();
    if (!c) return false;
    if (defined_) {
        // The definition judges the copy; the serial and county are the truth's.
        if (!defined_->accepted(c->call, entry)) return false;
        serial = c->serial;
        county = c->county;
        return true;
    }
    const int type = view_.contest_type();
    if (exchange_accepted(entry, type, c->county, c->serial)) {
        serial = c->serial;
        county = c->county;
        return true;
    }
    // What it sent first counts as copied, even when it corrected it afterwards.
    if (c->sent_serial != c->serial && exchange_accepted(entry, type, c->county, c->sent_serial)) {
        serial = c->sent_serial;
        county = c->county;
        return true;
    }
    // An odd report copied as sent is as good as 599: nobody checks reports.
    const Text e = trim(entry);
    const Text up = upper_ascii(c->county);
    if ((type == kTxCounty || type == kTxCountyState) && c->report != u"599" &&
        (e == trim(up + c->report) || e == trim(c->report + up))) {
        serial = c->serial;
        county = c->county;
        return true;
    }
    return false;
}

void PileupEngine::exchange_again(const std::vector<int>& heard, double t) {
    (void)t;
    PileupCaller* c = worked_id_ ? find(*worked_id_) : nullptr;
    if (!c || std::find(heard.begin(), heard.end(), c->id) == heard.end()) return;
    ++c->exchange_queries;
    Text again = trim(c->exchange);
    if (c->lid == LidMistake::kWrongSerial) again += u" NR " + c->serial;
    schedule(*c, op_until_ + delay(random_, 0.2, 0.5), again);
}

void PileupEngine::end_contact(double t) {
    Text serial, county;
    if (phase_ == Phase::kWorking && worked()) {
        if (exchange_copy_matches(view_.entry_text(), serial, county)) {
            log_contact(serial, county, t);
            return;
        }
        // Its TU came without a copy: it leaves, thinking itself in the log.
        callers_.erase(std::remove_if(callers_.begin(), callers_.end(),
                                      [&](const PileupCaller& x) { return x.id == *worked_id_; }),
                       callers_.end());
    }
    worked_id_.reset();
    view_.set_reply_caption(u"");
    phase_ = Phase::kSignOff;
}

void PileupEngine::send_entry() {
    if (phase_ == Phase::kIdle || phase_ == Phase::kOver) return;
    const Text entry = view_.entry_text();
    const bool working = phase_ == Phase::kWorking && worked();
    if (entry.find(u'?') != Text::npos) {
        // As in the one-station simulator the first "?" is taken out; what was typed
        // before it stays for the operator to complete.
        Text rest = entry;
        rest.erase(rest.find(u'?'), 1);
        view_.set_entry_text(rest);
        view_.move_entry_caret_to_end();
        send_as_operator(working ? Text(u"AGN?") : entry);
        return;
    }
    if (working) {
        Text serial, county;
        if (exchange_copy_matches(entry, serial, county))
            send_tu();
        else
            send_as_operator(u"AGN?");
        return;
    }
    const Text call = trim(entry);
    send_as_operator(call.empty() ? cq_message() : call + u" " + operator_exchange());
}

void PileupEngine::send_exchange_again() {
    if (phase_ == Phase::kWorking && worked())
        send_as_operator(logged_call_ + u" " + operator_exchange());
}

void PileupEngine::ask_again() {
    if (phase_ == Phase::kWorking && worked()) send_as_operator(u"AGN?");
}

void PileupEngine::send_tu() {
    send_as_operator(u"TU " + upper_ascii(view_.call_box_text()));
}

void PileupEngine::log_contact(const Text& serial, const Text& county, double t) {
    PileupCaller* c = find(*worked_id_);
    const Text entry = view_.entry_text();  // the copy, for the definition's log
    view_.set_entry_text({});
    const DateTime now = clock_.now();
    const std::int64_t remaining = period_minutes_left(now, sim_.start_time, defined_);
    const int n = view_.log_count() + 1;
    const int type = view_.contest_type();

    const Text fields = defined_ ? defined_->log_fields(c->call) : Text();
    const Text line = defined_ ? defined_log_line(n, view_.short_time(now), logged_call_, fields)
                               : log_line(n, view_.short_time(now), logged_call_, county, serial, type);
    if (!line.empty()) view_.add_log_line(line);
    if (defined_)
        view_.set_contest_panel_text(defined_->contact_logged(logged_call_, c->call, entry));
    if (n > 10) view_.set_log_top_index(n - 10);
    view_.set_progress_text(progress_text(n, now - sim_.start_time, remaining));
    sim_.worked_calls += logged_call_ + u".";
    worked_true_calls_.push_back(c->call);

    ContactCheck check;
    check.number = n;
    check.time = now;
    check.contest_type = type;
    check.logged_call = logged_call_;
    check.logged_serial = serial;
    check.logged_county = county;
    check.true_call = c->call;
    check.true_serial = c->serial;
    check.true_county = c->county;
    check.lid = c->lid;
    check.took_near_miss = near_miss_;
    check.verdict = judge_contact(check);
    check.station_wpm = c->voice.wpm;
    check.seconds_to_log = c->first_heard ? t - *c->first_heard : 0;
    check.call_queries = c->call_queries;
    check.exchange_queries = c->exchange_queries;
    check.wrong_calls = c->wrong_calls;
    check.defined_exchange = trim(fields);
    contacts_.push_back(check);
    if (observer_) observer_->pileup_contact(check);

    callers_.erase(std::remove_if(callers_.begin(), callers_.end(),
                                  [&](const PileupCaller& x) { return x.id == *worked_id_; }),
                   callers_.end());
    worked_id_.reset();
    demo_at_.reset();
    last_progress_ = t;

    if (remaining <= 0) {
        sim_.period_over = true;
        phase_ = Phase::kOver;
        if (observer_) observer_->pileup_period_over();
        view_.stop_timer();
        view_.close_window();
        return;
    }
    view_.set_reply_caption(u"");
    phase_ = Phase::kSignOff;
}

void PileupEngine::demo_act(double t) {
    if (demo_at_) {
        if (t < *demo_at_) return;
        demo_at_.reset();
        view_.set_entry_text(demo_text_);
        send_entry();
        return;
    }
    if (phase_ == Phase::kPicking) {
        if (!callers_quiet(t) || callers_.empty()) return;
        // It answers one of them, chosen as an ear would: any of the pile.
        const PileupCaller& c =
            callers_[random_.random_below(static_cast<std::uint32_t>(callers_.size()))];
        demo_text_ = c.call;
        demo_at_ = t + delay(random_, 0.6, 1.6);
        return;
    }
    if (phase_ == Phase::kWorking) {
        const PileupCaller* c = worked();
        if (!c || c->due_at || c->sending_until > t) return;
        demo_text_ = defined_ ? defined_->copy(c->call)
                              : exchange_copy(view_.contest_type(), c->serial, c->county);
        demo_at_ = t + delay(random_, 0.5, 1.2);
    }
}

void PileupEngine::stop() {
    const double t = now_seconds();
    silence_callers(t);
    audio_.stop_sidetone();
    op_until_ = t;
    callers_.clear();
    worked_id_.reset();
    demo_at_.reset();
    if (phase_ != Phase::kOver) phase_ = Phase::kIdle;
}
