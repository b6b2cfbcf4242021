#pragma once
// How the callers of a pile-up take what the operator sent: their own call answers,
// a call one character off is corrected, a part of a call with "?" (or "?" alone)
// makes the matching callers repeat, and anything else is nobody's.
#include <string_view>
#include <vector>

#include "keyer/text.h"

enum class CallerReaction {
    kNone,     // not meant: stays quiet
    kAnswer,   // its call: answers with the exchange
    kCorrect,  // one character off: sends its call again, corrected
    kRepeat,   // asked with "?": sends its call again
};

// One substitution, insertion or deletion turns a into b (letters without regard to case).
bool one_character_off(std::u16string_view a, std::u16string_view b);

// The reaction of each caller (in the order of calls) to what the operator sent.
std::vector<CallerReaction> react_to(std::u16string_view sent, const std::vector<Text>& calls);
