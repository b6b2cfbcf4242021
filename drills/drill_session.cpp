/*
 * Runs one round at a time through the shared keyer: a start method sets the round up, the drill
 * object draws and judges, and the session times, records and reports. For single characters and
 * calls the loop is play, heard, answer, record, next, until nothing is left and finish closes the
 * round. kind_ and awaiting_ decide whether an answer is accepted, so input outside a round or
 * between questions is ignored. heard_at_ is the start of the timing and is cleared before each
 * new playing.
 */
#include "drills/drill_session.h"

#include <algorithm>
#include <string>

namespace {

Text to_text(const std::string& s) {
    return text_from_latin1(s);
}

}  // namespace

DrillSession::DrillSession(DrillKeying& keying, RandomSource& random, const Clock& clock,
                           DrillSink& sink, DrillView& view, WeaknessModel& weights)
    : keying_(keying),
      random_(random),
      clock_(clock),
      sink_(sink),
      view_(view),
      weights_(weights) {}

// Leaves the drill objects and the Koch text in place, so their counts can still be read after the
// round.
void DrillSession::stop() {
    kind_.reset();
    heard_at_.reset();
    awaiting_ = false;
    keying_.stop();
}

void DrillSession::begin(DrillKind kind, const DrillSound& sound) {
    stop();
    kind_ = kind;
    sound_ = sound;
    started_ = clock_.now();
}

double DrillSession::seconds_since_heard() const {
    if (!heard_at_) return 0;
    // Clock times are in days, hence the factor. The max gives 0 if the clock was set back
    // meanwhile.
    return std::max(0.0, (clock_.now() - *heard_at_) * kSecondsPerDay);
}

void DrillSession::heard() {
    heard_at_ = clock_.now();
    view_.answer_wanted();
}

void DrillSession::record(DrillAnswer answer) {
    answer.at = clock_.now();
    sink_.drill_answer(answer);
}

// The round's state is cleared before the sink and the view are told, so running() is already
// false when they are called.
void DrillSession::finish(DrillRound round) {
    round.start = started_;
    round.end = clock_.now();
    kind_.reset();
    heard_at_.reset();
    awaiting_ = false;
    keying_.stop();
    sink_.drill_round(round);
    view_.round_over(round);
}

// Koch lessons.

void DrillSession::start_koch(int lesson, int minutes, const DrillSound& sound) {
    begin(DrillKind::kKoch, sound);
    koch_lesson_ = clamp_koch_lesson(lesson);
    const std::u16string_view set = koch_characters(koch_lesson_);
    // The slower speed sets the length: 5 minutes with characters at 20 wpm and 10 wpm effective
    // make 50 groups.
    koch_text_ = koch_groups(random_, weights_, set,
                             koch_group_count(minutes, std::min(sound.effective_wpm, sound.wpm)));
    view_.show_status(u"Lesson " + to_text(std::to_string(koch_lesson_)) + u": " + Text(set));
    // Timed from the start of playing, not its end, because the copy may be typed along with the
    // sound.
    heard_at_ = clock_.now();
    view_.answer_wanted();
    keying_.play(koch_text_, sound_, [this] { view_.show_status(u"Sent. Check your copy."); });
}

CopyScore DrillSession::koch_copy(std::u16string_view typed) {
    // finish clears kind_, so handing in the same copy twice records it once and the second call
    // returns an empty score.
    if (kind_ != DrillKind::kKoch) return {};
    const CopyScore score = score_copy(typed, koch_text_);
    DrillAnswer answer{DrillKind::kKoch,      0,         koch_text_, Text(typed),
                       seconds_since_heard(), sound_.wpm};
    weights_.learn(answer);
    record(answer);
    const int next = lesson_after(koch_lesson_, score);
    // Going back to an easier lesson doesn't lower the lesson reached: passing lesson 3 after
    // reaching 12 offers 4 and leaves 12.
    lesson_reached_ = std::max(lesson_reached_, next);
    DrillRound round;
    round.kind = DrillKind::kKoch;
    round.lesson = koch_lesson_;
    round.percent = score.percent();
    round.score = next;
    round.wpm = sound_.wpm;
    finish(round);
    return score;
}

// Instant recognition.

void DrillSession::start_instant(std::u16string_view characters, int count,
                                 const DrillSound& sound) {
    begin(DrillKind::kInstant, sound);
    // One character at a time: its own speed, no stretched gaps. A replay keeps the
    // drill's gaps (below).
    replay_sound_ = sound;
    sound_.stretch = StretchKind::kNone;
    instant_set_ = Text(characters.empty() ? koch_order : characters);
    instant_ = std::make_unique<InstantDrill>(random_, weights_, instant_set_, sound.wpm);
    instant_left_ = std::max(count, 1);
    next_instant();
}

void DrillSession::next_instant() {
    if (instant_left_ <= 0) {
        DrillRound round;
        round.kind = DrillKind::kInstant;
        // Turns koch_characters around, where a lesson has one character more than its number: a
        // set of 6 gives lesson 5.
        round.lesson = static_cast<int>(instant_set_.size()) - 1;
        round.percent = instant_->percent();
        round.score = instant_->right();
        round.wpm = sound_.wpm;
        finish(round);
        return;
    }
    // Counted when drawn, so a count of 30 plays 30 characters and the 31st call ends the round.
    --instant_left_;
    heard_at_.reset();
    // Set before the sound starts, so an early answer is accepted; with heard_at_ empty it counts
    // as 0 seconds.
    awaiting_ = true;
    const char16_t ch = instant_->next();
    keying_.play(Text(1, ch), sound_, [this] { heard(); });
}

void DrillSession::instant_key(char16_t typed) {
    if (kind_ != DrillKind::kInstant || !instant_ || !awaiting_) return;
    // The time has to be read before heard_at_ is cleared below.
    const InstantDrill::Judged j = instant_->answer(typed, seconds_since_heard());
    heard_at_.reset();
    // Keys pressed while a missed character plays again are dropped, as awaiting_ stays false
    // until next_instant.
    awaiting_ = false;
    record(j.answer);
    if (j.right) {
        view_.show_status(j.slow ? u"Right, but slow." : u"Right.");
        // After an early answer the new play cancels the old one's notice, so heard() runs only
        // for the new character.
        next_instant();
        return;
    }
    // Missed: heard again and seen, then on to the next.
    const char16_t sent = instant_->current();
    view_.show_status(u"It was " + Text(1, sent) + u".");
    view_.show_character(sent);
    // Played with the drill's own gaps and followed by a word's pause, so that the
    // next character is not heard run together with it as one unknown character.
    keying_.play(Text(1, sent) + u' ', replay_sound_, [this] { next_instant(); });
}

// Call-sign copying.

void DrillSession::start_calls(std::span<const std::u16string_view> pool, const DrillSound& sound) {
    begin(DrillKind::kCall, sound);
    sound_.stretch = StretchKind::kNone;
    calls_ = std::make_unique<CallDrill>(random_, weights_, pool, sound.wpm);
    next_call();
}

void DrillSession::next_call() {
    if (calls_->next_call().empty()) {
        DrillRound round;
        round.kind = DrillKind::kCall;
        // Out of the full 50, which were all answered by now: 43 right give 86.
        round.percent = calls_->right() * 100 / CallDrill::kCalls;
        round.score = calls_->score();
        round.wpm = calls_->top_wpm();
        best_.add(round.score);
        finish(round);
        return;
    }
    play_call();
}

void DrillSession::play_call() {
    // Serves the first playing and the repeat alike, so after a repeat the time runs from the end
    // of the second hearing.
    heard_at_.reset();
    awaiting_ = true;
    DrillSound at_speed = sound_;
    // Set on a copy, because the speed changes from call to call. Both speeds are equal, so no
    // wider gaps are asked for.
    at_speed.wpm = at_speed.effective_wpm = calls_->wpm();
    keying_.play(calls_->call(), at_speed, [this] { heard(); });
}

void DrillSession::call_entered(std::u16string_view typed) {
    if (kind_ != DrillKind::kCall || !calls_ || !awaiting_) return;
    const CallDrill::Judged j = calls_->answer(typed, seconds_since_heard());
    switch (j.outcome) {
        case CallDrill::Outcome::kRepeat:
            play_call();
            return;
        case CallDrill::Outcome::kNoRepeatLeft:
            view_.show_status(u"No more repeats for this call.");
            // The call stays open and its time runs on; nothing is recorded until it is answered.
            return;
        case CallDrill::Outcome::kRight:
            view_.show_status(u"Right: " + j.answer.sent + u", " +
                              to_text(std::to_string(j.points)) + u" points.");
            break;
        case CallDrill::Outcome::kWrong:
            view_.show_status(u"It was " + j.answer.sent + u".");
            break;
    }
    heard_at_.reset();
    awaiting_ = false;
    record(j.answer);
    next_call();
}
