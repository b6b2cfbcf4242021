#pragma once
// Instant character recognition: one character at a time, answered at once. A wrong
// answer has the character played again and shown; each answer's time is kept.
#include <string_view>

#include "drills/drill_records.h"
#include "drills/weakness.h"
#include "keyer/random_source.h"

class InstantDrill {
  public:
    // Draws from `characters` in proportion to the weights, which every answer
    // teaches at once, so a character missed now comes back sooner.
    InstantDrill(RandomSource& random, WeaknessModel& weights, std::u16string_view characters,
                 int wpm);

    // Draws the character to play next.
    char16_t next();
    char16_t current() const { return current_; }

    struct Judged {
        bool right = false;
        bool slow = false;
        DrillAnswer answer;  // for the history (its time is left to the caller)
    };
    // The learner typed `typed` `seconds` after the character was played.
    Judged answer(char16_t typed, double seconds);

    int asked() const { return asked_; }
    int right() const { return right_; }
    int slow() const { return slow_; }
    int percent() const { return asked_ > 0 ? right_ * 100 / asked_ : 0; }
    double mean_seconds() const { return asked_ > 0 ? seconds_ / asked_ : 0; }

  private:
    RandomSource& random_;
    WeaknessModel& weights_;
    std::u16string characters_;
    int wpm_;
    char16_t current_ = 0;
    int asked_ = 0;
    int right_ = 0;
    int slow_ = 0;
    double seconds_ = 0;
};
