#pragma once
// Reads back what a captured stream says in Morse code: signed 16-bit samples at
// 8000 per second, as SDL's disk driver writes them. Silence between elements is
// exact zero in the keyer's output, so tone and gap are told apart by runs of
// near-zero samples; the shortest tone is taken as the dot.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "keyer/morse_table.h"

namespace cw_listener {

// The character sent with this code; letters and digits first, so that the odd
// punctuation code that a prosign shares does not hide a letter.
inline std::string character_of(const std::u16string& code) {
    std::u16string order;
    for (char16_t c = u'A'; c <= u'Z'; ++c) order += c;
    for (char16_t c = u'0'; c <= u'9'; ++c) order += c;
    for (char16_t c = morse::first_code; c <= morse::last_code; ++c) order += c;
    for (char16_t c : order)
        if (!morse::morse_code(c).empty() && morse::morse_code(c) == code)
            return std::string(1, static_cast<char>(c));
    return "[" + std::string(code.begin(), code.end()) + "]";
}

// The text heard, words separated by one blank.
inline std::string hear(const std::vector<std::int16_t>& samples) {
    constexpr int kQuiet = 50;   // below this a sample counts as silent
    constexpr int kMinGap = 40;  // silent samples that end a tone (5 ms)
    struct Run {
        bool tone;
        long length;
    };
    std::vector<Run> runs;
    long quiet = kMinGap;
    long start = -1;
    for (long i = 0; i < static_cast<long>(samples.size()); ++i) {
        const bool silent = std::abs(samples[i]) < kQuiet;
        if (silent) {
            if (++quiet == kMinGap && start >= 0) {
                runs.push_back({true, i - kMinGap + 1 - start});
                start = -1;
            }
        } else {
            if (start < 0) {
                if (quiet >= kMinGap) runs.push_back({false, quiet});
                start = i;
            }
            quiet = 0;
        }
    }
    if (start >= 0) runs.push_back({true, static_cast<long>(samples.size()) - start});

    long dot = 0;
    for (const Run& r : runs)
        if (r.tone && (dot == 0 || r.length < dot)) dot = r.length;
    if (dot == 0) return {};

    std::string text;
    std::u16string code;
    const auto end_character = [&] {
        if (!code.empty()) text += character_of(code);
        code.clear();
    };
    bool first = true;
    for (const Run& r : runs) {
        if (r.tone) {
            code += r.length < 2 * dot ? u'.' : u'-';
            first = false;
            continue;
        }
        if (first) continue;  // the silence before the first sound
        if (r.length >= 2 * dot) end_character();
        if (r.length >= 5 * dot && !text.empty() && text.back() != ' ') text += ' ';
    }
    end_character();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace cw_listener
