#pragma once
// Koch lessons: full character speed from the first day, one new character a
// lesson, on to the next at 90 % copied.
#include <string_view>

#include "drills/weakness.h"
#include "keyer/random_source.h"
#include "keyer/text.h"

// The order in which the characters are learned.
inline constexpr std::u16string_view koch_order = u"KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X";
// Lesson n uses the first n + 1 characters, so the last lesson holds them all.
inline constexpr int first_koch_lesson = 1;
inline constexpr int last_koch_lesson = static_cast<int>(koch_order.size()) - 1;
inline constexpr int koch_pass_percent = 90;

int clamp_koch_lesson(int lesson);
// The characters of a lesson (a lesson out of range counts as the nearer end).
std::u16string_view koch_characters(int lesson);

// Five-character groups make a word, so a lesson of `minutes` at the effective
// speed holds minutes x wpm groups (at least one).
int koch_group_count(int minutes, int effective_wpm);
// Random groups of five from `characters`, drawn in proportion to the weights,
// separated by single spaces.
Text koch_groups(RandomSource& random, const WeaknessModel& weights, std::u16string_view characters,
                 int groups);

// A copy scored by aligning it with what was sent, blanks left out of both: a
// character typed that was never sent counts against it as a miss does.
struct CopyScore {
    int sent = 0;   // characters sent
    int right = 0;  // of them copied right
    int extra = 0;  // characters typed that were never sent
    int percent() const;
    bool operator==(const CopyScore&) const = default;
};
CopyScore score_copy(std::u16string_view typed, std::u16string_view sent);
Text without_blanks(std::u16string_view text);

// The lesson to offer after a copy of `lesson`: the next one at 90 % or better.
int lesson_after(int lesson, const CopyScore& score);
