#pragma once
// Characters keyed at one speed, spread further apart so that the text as a whole
// runs at a slower, effective speed: the way a learner hears every character at its
// full-speed rhythm from the first day and still has time to write it down.
//
// The added time is worked out over the standard word "PARIS " of 50 dot lengths:
// 31 of them are elements and the gaps inside characters, sent at the character
// speed; the other 19 are spacing (4 gaps of 3 between its characters and one of 7
// after the word), which are stretched until the word takes as long as it does at
// the effective speed. With c the character and s the effective speed in wpm, the
// spacing of one word takes (60 c - 37.2 s) / (s c) seconds.
//   - Farnsworth spreads it evenly over the 19 units: 3/19 of it between
//     characters, 7/19 between words.
//   - Wordsworth keeps the gaps between characters at the character speed (3 dots)
//     and gives everything else to the gap between words.
// Gaps are rounded to the nearest sample, so a text keyed this way is exact to the
// sample and the same every time.
#include <cstdint>

enum class StretchKind : int { kNone = 0, kFarnsworth = 1, kWordsworth = 2 };

struct StretchedSpacing {
    StretchKind kind = StretchKind::kNone;
    // Silence from the end of one character's last element to the start of the next
    // character, and from the end of a word to the start of the next word (samples).
    std::int32_t char_gap = 0;
    std::int32_t word_gap = 0;
    bool operator==(const StretchedSpacing&) const = default;
};

// The slowest effective speed whose gaps still fit the keyer's one buffer: a
// Wordsworth word gap holds nearly the whole word's time, so it cannot go as low.
int lowest_effective_wpm(StretchKind kind);

// The gaps for characters at char_wpm heard at effective_wpm. An effective speed at
// or above the character speed adds nothing (3 and 7 dots); one below the lowest
// counts as the lowest. kNone gives kNone: the keyer's own spacing choice applies.
StretchedSpacing stretched_spacing(StretchKind kind, int char_wpm, int effective_wpm);
