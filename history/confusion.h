#pragma once
// Which characters of a call were miscopied: the typed call is aligned with the
// sent one by edit distance, so that "W5AB" typed for "W5AD" is one D read as B
// and not four differences.
#include <string_view>
#include <vector>

#include "keyer/text.h"

// One difference: sent is 0 for a character typed that was never sent, typed is 0
// for a sent character that was left out. Letters compare without case.
struct CharMiss {
    char16_t sent = 0;
    char16_t typed = 0;
    bool operator==(const CharMiss&) const = default;
};

// The whole alignment in the order of the sent text: every pair, the characters
// copied right (sent == typed) among them.
std::vector<CharMiss> aligned_copy(std::u16string_view typed, std::u16string_view sent);

// The differences in the order of the sent call; none when the two are the same.
std::vector<CharMiss> call_misses(std::u16string_view typed, std::u16string_view sent);
