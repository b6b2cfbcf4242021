/*
 * Runs a contact as a loop between two callers: tick judges the entry while the station is silent
 * and starts the next text through send, and station_finished moves qso_state on when that text
 * has played. A right call leads to the exchange, a right exchange to log_contact, which writes
 * the log and signs off or ends the period. State, worked calls and timing live in the shared
 * SimulatorState, so tuning and the engine see the same contact. The free functions format log and
 * progress text and compare numbers.
 */
#include "contest/qso_engine.h"

#include "contest/exchange_rules.h"
#include "contest/station_tuning.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

Text decimal(std::int64_t v) {
    std::string s = std::to_string(v);
    return Text(s.begin(), s.end());
}

// A decimal whole number in the 32-bit range: an optional sign and digits only.
std::optional<std::int64_t> read_decimal(std::u16string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    if (i == s.size()) return std::nullopt;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9') return std::nullopt;
        v = v * 10 + (s[i] - u'0');
        // Checked after each digit, so a long run of digits cannot overflow v. The limit is one
        // above the largest positive value to let -2147483648 through; the test after the sign is
        // applied rejects the same digits without a minus.
        if (v > 2147483648LL) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return std::nullopt;
    return v;
}

}  // namespace

bool same_number(std::u16string_view a, std::u16string_view b) {
    return read_decimal(a).value_or(0) == read_decimal(b).value_or(-1);
}

Text pad_left(std::u16string_view text, int width) {
    // Sixteen blanks go in front and the last width characters are kept: 7 in width 4 gets three
    // blanks, while 12345 becomes 2345. A width beyond the text's length plus 16 gives a shorter
    // result.
    Text s = Text(16, u' ') + Text(text);
    std::size_t w = width < 0 ? 0 : static_cast<std::size_t>(width);
    return s.substr(s.size() - std::min(w, s.size()));
}

Text pad_right(std::u16string_view text, int width) {
    Text s = Text(text) + Text(16, u' ');
    return s.substr(0, width < 0 ? 0 : static_cast<std::size_t>(width));
}

bool worked_before(std::u16string_view worked_calls, std::u16string_view call) {
    // The closing point stops a call from matching the start of a longer one, and the test of the
    // character before stops it from matching the end: with "AB1A." worked, "B1A." is found at
    // index 1, but the A before it rules it out.
    Text item = Text(call) + u".";
    for (std::size_t p = worked_calls.find(item); p != std::u16string_view::npos;
         p = worked_calls.find(item, p + 1)) {
        if (p == 0 || worked_calls[p - 1] == u'.') return true;
    }
    return false;
}

Text log_line(int n, const Text& time, const Text& call, const Text& county, const Text& serial,
              int contest_type) {
    Text number = pad_left(decimal(n), 4);
    Text head = number + u" " + time + u" " + pad_right(call, 10);
    switch (contest_type) {
        case kRstSerial:
            return head + u" 599 599 " + serial;
        case kTxCounty:
        case kTxCountyState:
            return head + u" 599 " + county + u" 599";
        case kCaCounty:
        case kCaCountyState:
            // The contact number stands in for the operator's own serial.
            return head + number + u" " + county + u" " + serial;
        default:
            return {};
    }
}

Text defined_log_line(int n, const Text& time, const Text& call, const Text& fields) {
    return pad_left(decimal(n), 4) + u" " + time + u" " + pad_right(call, 10) + fields;
}

std::int64_t period_minutes_left(DateTime now, DateTime start_time, const DefinedExchange* defined) {
    // Times are counted in days, so 1440 units a day makes minutes. The result falls to zero or
    // below once the period is over, which log_contact takes as its end.
    return defined ? defined->period_minutes() - elapsed_whole_units(now, start_time, 1440.0)
                   : contest_minutes_left(now, start_time);
}

Text log_line(int n, const Text& time, const SimulatorState& sim, int contest_type) {
    return log_line(n, time, sim.station_call, sim.county, sim.serial_no, contest_type);
}

std::int64_t round_half_even(double v) {
    // Infinities and NaN become 0 and huge values are clamped, because casting a double outside
    // the 64-bit range is undefined.
    if (!std::isfinite(v)) return 0;
    constexpr double kLimit = 9.0e18;
    if (v > kLimit) return static_cast<std::int64_t>(kLimit);
    if (v < -kLimit) return static_cast<std::int64_t>(-kLimit);
    double r = std::round(v);  // halves away from zero
    // An odd result that came from an exact half goes back one step towards zero: 2.5 rounds to 3
    // and returns to 2, 3.5 rounds to 4 and stays, -2.5 ends at -2.
    if (std::fabs(v - std::trunc(v)) == 0.5 && std::fmod(r, 2.0) != 0.0) r -= std::copysign(1.0, v);
    return static_cast<std::int64_t>(r);
}

Text progress_text(int n, double elapsed_days, std::int64_t minutes_remaining) {
    // No time elapsed gives no rate rather than a division by zero.
    std::int64_t rate = elapsed_days == 0 ? 0 : round_half_even(n / elapsed_days / 24.0);
    return decimal(n) + u" contacts. Rate: " + decimal(rate) + u" contacts / hr. Time remaining: " +
           decimal(minutes_remaining) + u" mins.";
}

QsoEngine::QsoEngine(SimulatorState& sim, Keyer& keyer, ContestView& view, RandomSource& random,
                     const Clock& clock, std::function<void()> tune)
    : sim_(sim),
      keyer_(keyer),
      view_(view),
      random_(random),
      clock_(clock),
      tune_(std::move(tune)) {}

// Moves on from the sending states 0, 1 and 5 and ignores the notice in any other, so a text
// played outside a contact does not disturb the state.
void QsoEngine::station_finished() {
    observer_->text_played_out();
    switch (sim_.qso_state) {
        case 0:
            if (demo_duplicate_notice_ && sim_.mode_index == kModeDemo) {
                // As after a sign-off: the next tick tunes a new station.
                demo_duplicate_notice_ = false;
                view_.set_entry_text({});
                sim_.qso_state = 6;
                sim_.wait_ticks = 1;
                return;
            }
            sim_.qso_state = 3;
            sim_.wait_ticks = 4;
            return;
        case 1:
            sim_.qso_state = 4;
            sim_.wait_ticks = 10;
            return;
        case 5:
            sim_.qso_state = 6;
            sim_.wait_ticks = 1;
            return;
        default:
            return;
    }
}

void QsoEngine::tick() {
    if (keyer_.waiting()) {
        // A handler is silencing the keyer and will change the station once it is
        // quiet; this tick must see what that handler leaves, so it comes after it.
        if (!tick_owed_) {
            tick_owed_ = true;
            keyer_.after_wait([this] {
                // Cleared before the call, so that this tick can be put off again if the keyer is
                // waiting once more. Ticks that arrive during one wait are merged into one.
                tick_owed_ = false;
                tick();
            });
        }
        return;
    }
    // After the period no station calls and no copy is judged; code practice,
    // which the tick also sends, goes on.
    if (sim_.period_over && sim_.mode_index != kModePractice) return;
    // Tuning comes first so that the checks below see the new station's state. The else keeps the
    // two checks apart: a call accepted in this tick is not followed by a judgement of the
    // exchange in the same one.
    if (sim_.qso_state == 6) tune_();
    if (sim_.qso_state == 3)
        call_check();
    else if (sim_.qso_state == 4)
        exchange_check();
    demo_fill();
}

// Callers set qso_state before calling, because an empty text runs station_finished at once and
// that acts on the state. The duplicate flag is cleared here, so call_check can set it only after
// its send.
void QsoEngine::send(const Text& text) {
    demo_duplicate_notice_ = false;
    observer_->station_sending(text);
    keyer_.send_text = text;
    keyer_.send_pos = 1;
    if (text.empty()) {
        // Nothing to play: it is played out at once, so the contact cannot stall.
        station_finished();
        return;
    }
    keyer_.start_keying();
}

// Takes out the first question mark and keeps the rest of the entry, so the operator can go on
// typing. It also silences the keyer, so the caller can send its answer straight after.
bool QsoEngine::take_query_from_entry() {
    Text entry = view_.entry_text();
    std::size_t q = entry.find(u'?');
    if (q == Text::npos) return false;
    entry.erase(q, 1);
    view_.set_entry_text(entry);
    view_.move_entry_caret_to_end();
    observer_->query_taken();
    keyer_.stop_sending();
    return true;
}

// Tried in order: a right call, a query, then silence. A wrong call without a query gets no answer
// until wait_ticks is 0, which leaves the operator time to finish typing.
void QsoEngine::call_check() {
    const Text entry = view_.entry_text();
    observer_->entry_checked(entry);
    if (same_text_ignoring_case(entry, sim_.station_call)) {
        view_.set_entry_text({});
        if (worked_before(sim_.worked_calls, sim_.station_call)) {
            sim_.qso_state = 0;
            view_.set_reply_caption(u"Call >");
            send(u"  " + view_.call_box_text() + u" SRI OM QSO BEFORE GL   " + sim_.station_msg);
            demo_duplicate_notice_ = sim_.mode_index == kModeDemo;
        } else {
            sim_.qso_state = 1;
            view_.set_reply_caption(exchange_caption());
            send(u"  " + sim_.station_reply);
        }
        return;
    }
    if (take_query_from_entry()) {
        Text text = random_.random_below(2) == 0
                        ? u"  " + sim_.station_call + u" "
                        : u"  " + sim_.station_call + u" " + sim_.station_call + u" ";
        sim_.qso_state = 0;
        view_.set_reply_caption(u"Call >");
        send(text);
        return;
    }
    if (sim_.wait_ticks == 0) {
        Text text = sim_.station_msg;
        // With something typed, one time in three the station asks "? " instead of repeating its
        // opening. An empty entry makes no random draw, so the order of tests affects the sequence
        // of later draws.
        if (!entry.empty() && random_.random_below(3) == 2) text = u"? ";
        sim_.qso_state = 0;
        view_.set_reply_caption(u"Call >");
        send(text);
    }
}

void QsoEngine::exchange_check() {
    const int contest_type = view_.contest_type();
    const Text entry = view_.entry_text();
    observer_->entry_checked(entry);
    if (copy_accepted(entry, contest_type)) {
        log_contact(contest_type, entry);
        return;
    }
    if (take_query_from_entry()) {
        sim_.qso_state = 1;
        view_.set_reply_caption(exchange_caption());
        send(sim_.station_exchange + u" ");
        return;
    }
    if (defined_) {
        const Text question = defined_->question(sim_.station_call, entry);
        // No question means that the station stays silent in state 4 and the next tick looks at
        // the entry again.
        if (question.empty()) return;
        sim_.qso_state = 1;
        view_.set_reply_caption(exchange_caption());
        send(question);
        return;
    }
    // A copy of another length counts as unfinished: with serial 123, typing 12 brings no answer,
    // while a wrong 124 brings the question.
    if (entry.size() != sim_.serial_no.size()) return;

    Text text = exchange_question(contest_type, sim_.serial_no, sim_.county);
    if (text.empty()) {
        // No question of its own: the station repeats what it sent last, if anything.
        if (keyer_.send_text.empty()) return;
        text = keyer_.send_text;
    }
    sim_.qso_state = 1;
    view_.set_reply_caption(exchange_caption());
    send(text);
}

bool QsoEngine::copy_accepted(const Text& entry, int contest_type) const {
    if (defined_) return defined_->accepted(sim_.station_call, entry);
    return exchange_accepted(entry, contest_type, sim_.county, sim_.serial_no);
}

// The entry is cleared first, but the copy passed in is still needed for the definition's score.
// The elapsed and remaining minutes come from one reading of the clock, so the log line and
// progress panel agree.
void QsoEngine::log_contact(int contest_type, const Text& entry) {
    view_.set_entry_text({});
    const DateTime now = clock_.now();
    const double elapsed = now - sim_.start_time;
    const std::int64_t remaining = period_minutes_left(now, sim_.start_time, defined_);
    // Numbered from the log list, so it must be read before the line is added. A contest type
    // without a log form adds no line and leaves the count as it was.
    const int n = view_.log_count() + 1;

    Text line = defined_ ? defined_log_line(n, view_.short_time(now), sim_.station_call,
                                            defined_->log_fields(sim_.station_call))
                         : log_line(n, view_.short_time(now), sim_, contest_type);
    if (!line.empty()) view_.add_log_line(line);
    // The logged call and the station's call are the same here, since call_check goes on to the
    // exchange only for a matching call.
    if (defined_) view_.set_contest_panel_text(defined_->contact_logged(sim_.station_call, sim_.station_call, entry));
    view_.clear_robot_text();
    if (n > 10) view_.set_log_top_index(n - 10);
    view_.set_progress_text(progress_text(n, elapsed, remaining));
    // The point ends the item; worked_before relies on it to find whole calls.
    sim_.worked_calls += sim_.station_call + u".";
    observer_->contact_logged(n);

    // The last contact is logged and counted before the period closes, but gets no sign-off.
    // Setting period_over makes later ticks return early outside Code Practice.
    if (remaining <= 0) {
        sim_.period_over = true;
        sim_.qso_state = 0;
        view_.stop_timer();
        view_.close_window();
        return;
    }

    const Text& call = sim_.station_call;
    Text text;
    if (sim_.mode_index == kModeSnp) {
        switch (random_.random_below(5)) {
            case 0:
                text = u"TU GL CQ TEST DE " + call;
                break;
            case 1:
                text = u"RR TU " + sim_.station_msg;
                break;
            case 2:
                text = u"TU " + call;
                break;
            case 3:
                text = u"RR GL CQ TEST " + call;
                break;
            default:
                text = u"RR TU " + call + u" TEST";
                break;
        }
        // In this mode the same station stays on after its sign-off: state 0 leads back to waiting
        // for a call, and sending its call again brings the duplicate notice.
        sim_.qso_state = 0;
        view_.set_reply_caption(exchange_caption());
    } else {
        switch (random_.random_below(4)) {
            case 0:
                text = u"TU GL        ";
                break;
            case 1:
                text = u"RR TU        ";
                break;
            case 2:
                text = u"TU        ";
                break;
            default:
                text = u"RR GL" + call + u"        ";
                break;
        }
        // State 5 leads to 6 when the sign-off has played, and the tick after that tunes the next
        // station.
        sim_.qso_state = 5;
        view_.set_reply_caption(u"");
    }
    send(text);
}

// Types while the station is still sending, so the entry is ready when state 3 or 4 begins and the
// next tick judges it by the same rules as an operator's typing.
void QsoEngine::demo_fill() {
    if (sim_.mode_index != kModeDemo) return;
    if (sim_.qso_state == 0) {
        view_.set_entry_text(sim_.station_call);
        return;
    }
    if (sim_.qso_state != 1) return;
    // A contest type without an exchange of its own leaves the entry as it is.
    const Text copy = defined_ ? defined_->copy(sim_.station_call)
                               : exchange_copy(view_.contest_type(), sim_.serial_no, sim_.county);
    if (!copy.empty()) view_.set_entry_text(copy);
}
