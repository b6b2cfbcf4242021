#pragma once
// The keyer's vocabulary: for every character code 32..90 the Morse code sent for it
// ("." and "-") and the text the robot text window shows. Prosigns are sent as one
// punctuation character that maps to the run-together code and the two-letter name.
#include <string_view>

namespace morse {

constexpr char16_t first_code = 32;
constexpr char16_t last_code = 90;

// True for the codes the tables cover.
constexpr bool in_table(char16_t ch) { return ch >= first_code && ch <= last_code; }

// Both are empty for a covered character without code; callers check in_table first.
std::u16string_view morse_code(char16_t ch);
std::u16string_view morse_text(char16_t ch);

}  // namespace morse
