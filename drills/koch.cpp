/*
 * Builds a lesson's text from the first characters of koch_order, scores the copy through
 * check_copy and picks the lesson to follow.
 */
#include "drills/koch.h"

#include <algorithm>

#include "drills/copy_check.h"
#include "drills/weighted_draw.h"

int clamp_koch_lesson(int lesson) {
    return std::clamp(lesson, first_koch_lesson, last_koch_lesson);
}

std::u16string_view koch_characters(int lesson) {
    return koch_order.substr(0, static_cast<std::size_t>(clamp_koch_lesson(lesson)) + 1);
}

int koch_group_count(int minutes, int effective_wpm) {
    // One group for each minute and wpm: 5 minutes at 12 wpm make 60, and zero or negative input
    // still gives one.
    return std::max(1, std::max(minutes, 0) * std::max(effective_wpm, 0));
}

Text koch_groups(RandomSource& random, const WeaknessModel& weights, std::u16string_view characters,
                 int groups) {
    constexpr int kGroupLength = 5;
    Text out;
    if (characters.empty()) return out;
    // Built once for the whole text, as the weights don't change while it is drawn.
    const WeightedCharacters draw(weights, characters);
    for (int g = 0; g < groups; ++g) {
        if (g > 0) out += u' ';
        for (int k = 0; k < kGroupLength; ++k) out += draw.draw(random);
    }
    return out;
}

Text without_blanks(std::u16string_view text) {
    Text out;
    for (char16_t ch : text)
        if (ch > u' ') out += ch;
    return out;
}

CopyScore score_copy(std::u16string_view typed, std::u16string_view sent) {
    return check_copy(typed, sent).score();
}

int CopyScore::percent() const {
    // Extra characters lower the result: 45 right of 50 sent with 10 extra give 75, rounded down
    // where uneven.
    const int out_of = sent + extra;
    if (out_of == 0) return 0;
    return right * 100 / out_of;
}

int lesson_after(int lesson, const CopyScore& score) {
    const int played = clamp_koch_lesson(lesson);
    // A failed copy repeats the lesson rather than going back; passing the last one stays there.
    return score.percent() >= koch_pass_percent ? clamp_koch_lesson(played + 1) : played;
}
