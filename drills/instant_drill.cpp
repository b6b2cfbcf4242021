/*
 * Draws one character at a time, judges the answer and teaches it to the shared weights, keeping
 * the round's counts.
 */
#include "drills/instant_drill.h"

#include "drills/weighted_draw.h"

InstantDrill::InstantDrill(RandomSource& random, WeaknessModel& weights,
                           std::u16string_view characters, int wpm)
    : random_(random), weights_(weights), characters_(characters), wpm_(wpm) {}

char16_t InstantDrill::next() {
    // The weighted table is built anew for each draw, so the answer just learnt already counts.
    current_ = WeightedCharacters(weights_, characters_).draw(random_);
    return current_;
}

InstantDrill::Judged InstantDrill::answer(char16_t typed, double seconds) {
    Judged j;
    j.answer.kind = DrillKind::kInstant;
    j.answer.sent = Text(1, current_);
    // With no character typed (0) the answer stays empty and so counts as wrong.
    if (typed != 0) j.answer.typed = upper_ascii(Text(1, typed));
    j.answer.seconds = seconds < 0 ? 0 : seconds;
    j.answer.wpm = wpm_;
    j.right = j.answer.typed == j.answer.sent;
    j.slow = j.right && j.answer.seconds > WeaknessModel::kSlowAnswerSeconds;
    weights_.learn(j.answer);
    ++asked_;
    if (j.right) ++right_;
    if (j.slow) ++slow_;
    seconds_ += j.answer.seconds;
    return j;
}
