#include "keyer/stretched_spacing.h"

#include <algorithm>

#include "keyer/keyer.h"

namespace {

// Samples of one word's time at w wpm, times w: 50 dots of 9600 / w samples.
constexpr std::int64_t kWordTimesWpm = 50 * Keyer::one_wpm_dot_samples;
// The same for the 31 dot lengths of a word's elements and gaps inside characters.
constexpr std::int64_t kElementsTimesWpm = 31 * Keyer::one_wpm_dot_samples;
constexpr std::int64_t kCharGapUnits = 3;
constexpr std::int64_t kWordGapUnits = 7;
constexpr std::int64_t kSpacingUnits = 19;

// num / den to the nearest whole number, halves up; both positive.
std::int32_t round_ratio(std::int64_t num, std::int64_t den) {
    return static_cast<std::int32_t>((2 * num + den) / (2 * den));
}

}  // namespace

int lowest_effective_wpm(StretchKind kind) {
    return kind == StretchKind::kWordsworth ? 7 : 5;
}

StretchedSpacing stretched_spacing(StretchKind kind, int char_wpm, int effective_wpm) {
    if (kind == StretchKind::kNone) return {};
    const std::int64_t c = std::max(char_wpm, 1);
    const std::int64_t s =
        std::clamp<std::int64_t>(effective_wpm, lowest_effective_wpm(kind),
                                 std::max<std::int64_t>(c, lowest_effective_wpm(kind)));
    const std::int32_t dot = Keyer::dot_samples_at(static_cast<int>(c));
    // The spacing of one word, in samples, as the fraction spacing_num / (s c).
    const std::int64_t den = s * c;
    const std::int64_t spacing_num = kWordTimesWpm * c - kElementsTimesWpm * s;
    const auto units = [dot](std::int64_t n) { return static_cast<std::int32_t>(n * dot); };
    StretchedSpacing out{kind, units(kCharGapUnits), units(kWordGapUnits)};
    if (s >= c) return out;
    if (kind == StretchKind::kFarnsworth) {
        out.char_gap = round_ratio(kCharGapUnits * spacing_num, kSpacingUnits * den);
        out.word_gap = round_ratio(kWordGapUnits * spacing_num, kSpacingUnits * den);
    } else {
        // The four gaps between the word's characters stay at 3 dots of the
        // character speed; the word gap takes what is left.
        const std::int64_t kept = 4 * kCharGapUnits * Keyer::one_wpm_dot_samples * s;
        out.word_gap = round_ratio(spacing_num - kept, den);
    }
    // Never shorter than the character speed's own gaps.
    out.char_gap = std::max(out.char_gap, units(kCharGapUnits));
    out.word_gap = std::max(out.word_gap, units(kWordGapUnits));
    return out;
}
