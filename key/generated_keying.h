#pragma once
// Keying made up from a text, as a hand would send it: each element and gap its ideal
// length (dit 1, dah 3, gaps 1, 3 and 7 dits) times a factor drawn evenly within
// +-jitter, from a seed, so that a run is the same every time. For the decoder's
// tests and benchmark, and the sending drill's sample.
#include <cstdint>
#include <string_view>
#include <vector>

#include "key/key_event.h"

namespace key {

struct KeyingStyle {
    int wpm = 20;
    double jitter = 0;  // 0.3 is +-30 %
    std::uint32_t seed = 1;
    double dah_dits = 3;  // a heavy or light hand
    double char_gap_dits = 3;
    double word_gap_dits = 7;
};

// Characters without code are skipped; spaces separate words. The first mark starts
// at `start`.
std::vector<Mark> generate_keying(std::u16string_view text, const KeyingStyle& style,
                                  std::int64_t start = 0);

}  // namespace key
