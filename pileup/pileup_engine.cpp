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
// How long a copy of the serial's length stands before the station questions it.
constexpr double kQuestionAfterSeconds = 1.0;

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
    ctx.lid_percent = lid_percent_;
    ctx.level_spread_db = level_spread_db_;
    ctx.serial_intervals = serial_intervals(clock_.now(), sim_.start_time);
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
    return u"5NN " + three_digits(view_.log_count() + 1);
}

void PileupEngine::operator_sends(const Text& text, double t) {
    audio_.send_sidetone(text, view_.speed_setting(), view_.pitch_setting());
    op_until_ = t + morse_seconds(text, view_.speed_setting());
    last_progress_ = t;
    if (observer_) observer_->operator_sent(text);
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
    }
}

void PileupEngine::cq() {
    if (sim_.period_over) return;
    if (view_.mode_box_enabled()) {
        sim_.mode_index = view_.mode_box_index();
        view_.set_mode_box_enabled(false);
    }
    const double t = now_seconds();
    silence_callers(t);
    worked_id_.reset();
    demo_at_.reset();
    view_.focus_entry();
    view_.set_reply_caption(u"Call >");
    const Text me = view_.call_box_text();
    if (observer_) observer_->pileup_cq(mean_callers_);
    operator_sends(u"CQ TEST " + me + u" " + me, t);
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
        schedule(c, t + delay(random_, 0.1, 0.6), c.calling_text());
    }
    worked_id_.reset();
    quiet_since_.reset();
    demo_at_.reset();
    last_entry_ = view_.entry_text();
    view_.set_reply_caption(u"Call >");
    phase_ = Phase::kPicking;
    last_progress_ = t;
}

void PileupEngine::poll() {
    if (phase_ == Phase::kIdle || phase_ == Phase::kOver) return;
    const double t = now_seconds();
    // What the operator typed is read before the callers due now start: a copy that
    // came in first stops them before they are heard.
    if (!operator_sending(t)) {
        switch (phase_) {
            case Phase::kCq:
            case Phase::kSignOff:
                start_round(op_until_);
                break;
            case Phase::kPicking:
                check_pick_entry(t);
                break;
            case Phase::kWorking:
                check_exchange_entry(t, false);
                break;
            default:
                break;
        }
    }
    start_due(t);
    if (demo() && !operator_sending(t)) demo_act(t);
}

void PileupEngine::check_pick_entry(double t) {
    const Text entry = view_.entry_text();
    if (entry != last_entry_) {
        last_entry_ = entry;
        quiet_since_.reset();
    }
    if (entry.find(u'?') != Text::npos) {
        query(entry, t);
        return;
    }
    // A complete call counts without Enter.
    for (PileupCaller& c : callers_) {
        if (!entry.empty() && same_text_ignoring_case(entry, c.call)) {
            pick(c, upper_ascii(entry), false, t);
            return;
        }
    }
    if (!callers_quiet(t)) {
        quiet_since_.reset();
        return;
    }
    if (!quiet_since_) quiet_since_ = t;
    // Nobody picked: they call again, and that counts as a try.
    if (t - *quiet_since_ >= kRecallAfterSeconds) start_round(t);
}

void PileupEngine::query(const Text& entry, double t) {
    // As in the one-station simulator the first "?" is taken out; what was typed
    // before it stays for the operator to complete.
    Text rest = entry;
    rest.erase(rest.find(u'?'), 1);
    view_.set_entry_text(rest);
    view_.move_entry_caret_to_end();
    last_entry_ = rest;
    take_sent_call(entry, t);
}

void PileupEngine::take_sent_call(const Text& sent_text, double t) {
    const Text sent = upper_ascii(trim(sent_text));
    if (sent.empty()) return;
    quiet_since_.reset();
    std::vector<Text> calls;
    for (const PileupCaller& c : callers_) calls.push_back(c.call);
    const std::vector<CallerReaction> reactions = react_to(sent, calls);

    // One station answers: its own call, or a call one character off that a careless
    // operator takes, or that a station has corrected once already and now gives in to.
    for (std::size_t i = 0; i < callers_.size(); ++i) {
        PileupCaller& c = callers_[i];
        const bool near_miss =
            reactions[i] == CallerReaction::kCorrect && c.lid == LidMistake::kTakesNearMiss;
        const bool gives_in = reactions[i] == CallerReaction::kCorrect && c.corrected == sent;
        if (reactions[i] == CallerReaction::kAnswer || near_miss || gives_in) {
            if (near_miss) ++stats_.near_misses_taken;
            pick(c, sent, near_miss, t);
            return;
        }
    }
    silence_callers(t);
    operator_sends(sent, t);
    for (std::size_t i = 0; i < callers_.size(); ++i) {
        PileupCaller& c = callers_[i];
        if (reactions[i] == CallerReaction::kCorrect) {
            ++stats_.corrections;
            c.corrected = sent;
            c.wrong_calls.push_back(sent);
            schedule(c, op_until_ + delay(random_, 0.1, 0.4), c.call + u" " + c.call);
        } else if (reactions[i] == CallerReaction::kRepeat) {
            ++stats_.repeats;
            ++c.call_queries;
            schedule(c, op_until_ + delay(random_, 0.1, 0.5), c.calling_text());
        }
    }
}

void PileupEngine::pick(PileupCaller& c, const Text& sent_call, bool near_miss, double t) {
    view_.set_entry_text({});
    last_entry_.clear();
    view_.set_reply_caption(u"Exchange >");
    silence_callers(t);
    // The operator answers it with the call as sent and the operator's exchange.
    operator_sends(sent_call + u" " + operator_exchange(), t);
    worked_id_ = c.id;
    logged_call_ = sent_call;
    if (!same_text_ignoring_case(sent_call, c.call) &&
        std::find(c.wrong_calls.begin(), c.wrong_calls.end(), sent_call) == c.wrong_calls.end())
        c.wrong_calls.push_back(sent_call);
    near_miss_ = near_miss;
    last_judged_.clear();
    last_seen_.clear();
    seen_at_ = t;
    demo_at_.reset();
    const double answer_at = op_until_ + delay(random_, 0.2, 0.6);
    schedule(c, answer_at, c.reply);
    // A careless operator calls over the contact under way.
    for (PileupCaller& other : callers_) {
        if (other.id == c.id || other.lid != LidMistake::kOutOfTurn || other.called_out_of_turn)
            continue;
        other.called_out_of_turn = true;
        ++stats_.out_of_turn_calls;
        schedule(other, answer_at + delay(random_, 0.3, 1.0), other.call);
    }
    phase_ = Phase::kWorking;
}

bool PileupEngine::exchange_copy_matches(const Text& entry, Text& serial, Text& county) const {
    const PileupCaller* c = worked();
    if (!c) return false;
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

void PileupEngine::check_exchange_entry(double t, bool forced) {
    PileupCaller* c = worked_id_ ? find(*worked_id_) : nullptr;
    if (!c) {
        start_round(t);
        return;
    }
    // As in the one-station simulator, the copy is judged while the station is silent.
    if (!forced && (c->due_at || c->sending_until > t)) return;
    const Text entry = view_.entry_text();
    Text serial, county;
    if (exchange_copy_matches(entry, serial, county)) {
        log_contact(serial, county, t);
        return;
    }
    if (entry.find(u'?') != Text::npos) {
        Text rest = entry;
        rest.erase(rest.find(u'?'), 1);
        view_.set_entry_text(rest);
        view_.move_entry_caret_to_end();
        ask_again();
        return;
    }
    if (entry != last_seen_) {
        last_seen_ = entry;
        seen_at_ = t;
    }
    // A copy of the serial's length is questioned once it has stood a second: one
    // being typed ("599" on the way to "599DALL") is not the operator's copy yet.
    if (!forced && t - seen_at_ < kQuestionAfterSeconds) return;
    if (entry == last_judged_ && !forced) return;
    last_judged_ = entry;
    if (entry.size() != c->serial.size()) return;
    const Text question = exchange_question(view_.contest_type(), c->serial, c->county);
    if (question.empty()) return;
    silence_callers(t);
    schedule(*c, t + delay(random_, 0.1, 0.3), trim(question));
}

void PileupEngine::send_entry() {
    const double t = now_seconds();
    start_due(t);
    const Text entry = view_.entry_text();
    if (phase_ == Phase::kPicking) {
        if (entry.find(u'?') != Text::npos) {
            query(entry, t);
            return;
        }
        last_entry_ = entry;
        take_sent_call(entry, t);
        return;
    }
    if (phase_ == Phase::kWorking && !trim(entry).empty()) {
        if (entry.find(u'?') == Text::npos) operator_sends(upper_ascii(trim(entry)), t);
        check_exchange_entry(t, true);
    }
}

void PileupEngine::send_exchange_again() {
    if (phase_ != Phase::kWorking) return;
    PileupCaller* c = worked_id_ ? find(*worked_id_) : nullptr;
    if (!c) return;
    const double t = now_seconds();
    silence_callers(t);
    operator_sends(logged_call_ + u" " + operator_exchange(), t);
    schedule(*c, op_until_ + delay(random_, 0.2, 0.5), c->reply);
}

void PileupEngine::ask_again() {
    if (phase_ != Phase::kWorking) return;
    PileupCaller* c = worked_id_ ? find(*worked_id_) : nullptr;
    if (!c) return;
    const double t = now_seconds();
    silence_callers(t);
    ++c->exchange_queries;
    operator_sends(u"AGN?", t);
    Text again = trim(c->exchange);
    if (c->lid == LidMistake::kWrongSerial) again += u" NR " + c->serial;
    schedule(*c, op_until_ + delay(random_, 0.2, 0.5), again);
}

void PileupEngine::log_contact(const Text& serial, const Text& county, double t) {
    PileupCaller* c = find(*worked_id_);
    view_.set_entry_text({});
    last_entry_.clear();
    const DateTime now = clock_.now();
    const std::int64_t remaining = contest_minutes_left(now, sim_.start_time);
    const int n = view_.log_count() + 1;
    const int type = view_.contest_type();

    const Text line = log_line(n, view_.short_time(now), logged_call_, county, serial, type);
    if (!line.empty()) view_.add_log_line(line);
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
    contacts_.push_back(check);
    if (observer_) observer_->pileup_contact(check);

    silence_callers(t);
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
    operator_sends(u"TU " + view_.call_box_text(), t);
    phase_ = Phase::kSignOff;
}

void PileupEngine::demo_act(double t) {
    if (demo_at_) {
        if (t < *demo_at_) return;
        demo_at_.reset();
        view_.set_entry_text(demo_text_);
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
        demo_text_ = exchange_copy(view_.contest_type(), c->serial, c->county);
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
