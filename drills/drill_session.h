#pragma once
// The three drills as the Drills window runs them: what to play, when to listen for
// an answer, what the answer earned, and what goes to the history. The window only
// shows what it is told and passes on what the learner typed.
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "contest/clock.h"
#include "drills/call_drill.h"
#include "drills/drill_keying.h"
#include "drills/drill_records.h"
#include "drills/instant_drill.h"
#include "drills/koch.h"
#include "drills/weakness.h"
#include "keyer/random_source.h"

class DrillView {
  public:
    virtual ~DrillView() = default;
    // One line on what is going on, or on what the last answer earned.
    virtual void show_status(const Text& line) = 0;
    // Instant recognition: the character just missed, shown while it plays again.
    virtual void show_character(char16_t ch) = 0;
    // The character or call asked for has been heard (it may be answered earlier).
    virtual void answer_wanted() = 0;
    virtual void round_over(const DrillRound& round) = 0;
};

class DrillSession {
  public:
    DrillSession(DrillKeying& keying, RandomSource& random, const Clock& clock, DrillSink& sink,
                 DrillView& view, WeaknessModel& weights);

    bool running() const { return kind_.has_value(); }
    // A character or call is out and its answer not yet given.
    bool awaiting_answer() const { return awaiting_; }
    std::optional<DrillKind> kind() const { return kind_; }
    // Ends a round early: nothing more plays, and it is not recorded as a round.
    void stop();

    // Koch: plays the lesson's groups; the copy may be typed while it plays.
    void start_koch(int lesson, int minutes, const DrillSound& sound);
    const Text& koch_text() const { return koch_text_; }
    // The learner's copy: scored, recorded, and the lesson to offer next given.
    CopyScore koch_copy(std::u16string_view typed);
    int lesson_reached() const { return lesson_reached_; }
    void set_lesson_reached(int lesson) { lesson_reached_ = clamp_koch_lesson(lesson); }

    // Instant recognition: `count` characters from `characters`.
    void start_instant(std::u16string_view characters, int count, const DrillSound& sound);
    void instant_key(char16_t typed);
    const InstantDrill* instant() const { return instant_.get(); }

    // Call-sign copying: 50 calls from the pool, from the sound's speed on.
    void start_calls(std::span<const std::u16string_view> pool, const DrillSound& sound);
    // A call typed, or "?" for the one repeat.
    void call_entered(std::u16string_view typed);
    const CallDrill* calls() const { return calls_.get(); }
    BestScores& best_scores() { return best_; }

  private:
    void begin(DrillKind kind, const DrillSound& sound);
    double seconds_since_heard() const;
    void heard();
    void record(DrillAnswer answer);
    void finish(DrillRound round);
    void next_instant();
    void next_call();
    void play_call();

    DrillKeying& keying_;
    RandomSource& random_;
    const Clock& clock_;
    DrillSink& sink_;
    DrillView& view_;
    WeaknessModel& weights_;

    std::optional<DrillKind> kind_;
    DrillSound sound_;
    DateTime started_ = 0;
    // When the character or call now asked for finished sounding; an answer typed
    // before that (allowed: the learner may know it early) took no time.
    std::optional<DateTime> heard_at_;
    bool awaiting_ = false;
    int lesson_reached_ = first_koch_lesson;

    int koch_lesson_ = first_koch_lesson;
    Text koch_text_;

    std::unique_ptr<InstantDrill> instant_;
    // The sound a missed character is played again with: the drill's stretched gaps.
    DrillSound replay_sound_;
    int instant_left_ = 0;
    Text instant_set_;

    std::unique_ptr<CallDrill> calls_;
    BestScores best_;
};
