// Tone and element synthesis: the sine table, keyed tones with their soft edges,
// silence, and whole characters.
#include <algorithm>
#include <climits>

#include "keyer/keyer.h"
#include "keyer/morse_table.h"
#include "keyer/tone_shape.h"

void Keyer::build_sine_table() {
    const std::uint32_t r = random_.random_below(8);
    tone_level_ = static_cast<long double>(volume_position) / static_cast<long double>(r + 8);
    tone::fill_sine_table(sine_table_, tone_level_);
}

void Keyer::render_tone(std::int16_t* buffer, std::size_t capacity, std::int32_t& sample_pos,
                        std::int32_t n) {
    angle = 0;
    // Recomputed for every element so that a new pitch is heard from the next one.
    const std::int64_t phase_step = tone::phase_step(f);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (sample_pos < 0 || static_cast<std::size_t>(sample_pos) >= capacity) return;
        const std::int16_t a = tone::soften(sine_table_[static_cast<std::uint32_t>(angle) >> 15],
                                            tone::edge_steps(i, n));
        buffer[sample_pos++] = a;
        angle = static_cast<std::int32_t>((angle + phase_step) & tone::phase_mask);
    }
}

void Keyer::render_silence(std::int16_t* buffer, std::size_t capacity, std::int32_t& sample_pos,
                           std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) {
        if (sample_pos < 0 || static_cast<std::size_t>(sample_pos) >= capacity) return;
        buffer[sample_pos++] = 0;
    }
}

std::int32_t Keyer::render_char(std::int16_t* buffer, std::size_t capacity, char16_t ch) {
    std::int32_t sample_pos = 0;
    bool keyed = false;
    if (morse::in_table(ch)) {
        robot_.append_robot_text(morse::morse_text(ch));
        for (char16_t symbol : morse::morse_code(ch)) {
            // Widened so that a huge dot length cannot overflow; the buffer bound
            // stops the rendering long before.
            const std::int64_t len = symbol == u'-' ? std::int64_t{3} * dot_samples : dot_samples;
            render_tone(buffer, capacity, sample_pos,
                        static_cast<std::int32_t>(std::min<std::int64_t>(len, INT32_MAX)));
            render_silence(buffer, capacity, sample_pos, dot_samples);
            keyed = true;
        }
    }
    std::int64_t closing = (std::int64_t{spacing_dots} + 2) * dot_samples;
    if (stretch.kind != StretchKind::kNone) {
        // A keyed character already ends with one dot of silence; a character
        // without code stands for a space and turns the gap into a word gap.
        closing = keyed ? std::int64_t{stretch.char_gap} - dot_samples
                        : std::int64_t{stretch.word_gap} - stretch.char_gap;
    }
    render_silence(buffer, capacity, sample_pos,
                   static_cast<std::int32_t>(std::clamp<std::int64_t>(closing, -1, INT32_MAX)));
    return 2 * sample_pos;
}
