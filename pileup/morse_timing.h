#pragma once
// How long a text takes to send: the keyer's own timing (a dot and a gap per element,
// a dash three dots, two dots more after each character), so that the pile-up's
// schedule and the sound it asks for agree.
#include <string_view>

// Seconds that `text` lasts at `wpm` with no extra spacing.
double morse_seconds(std::u16string_view text, int wpm);
