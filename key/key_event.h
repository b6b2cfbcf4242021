#pragma once
// What the operator's key does, as the core sees it: a contact closing or opening at
// a moment counted in samples of the program's sound (8000 a second), so that the
// keyer, the sidetone and the decoder share one clock and a test can drive them all
// with a clock of its own.
#include <cstdint>

namespace key {

constexpr int sample_rate = 8000;

enum class Contact : std::uint8_t {
    kDit,       // the dit paddle (or the straight key's contact when the mode is straight)
    kDah,       // the dah paddle
    kStraight,  // a straight key wired on its own
};

struct KeyEvent {
    std::int64_t at = 0;  // sample time
    Contact contact = Contact::kDit;
    bool closed = false;
};

// A keyed tone: from `start`, `length` samples long (sample time).
struct Mark {
    std::int64_t start = 0;
    std::int32_t length = 0;
    std::int64_t end() const { return start + length; }
};

constexpr std::int64_t samples_of_ms(std::int64_t ms) { return ms * sample_rate / 1000; }

}  // namespace key
