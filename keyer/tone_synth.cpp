// Tone and element synthesis: the sine table, keyed tones with their soft edges,
// silence, and whole characters.
#include <algorithm>
#include <cfenv>
#include <climits>
#include <cmath>

#include "keyer/keyer.h"
#include "keyer/morse_table.h"

namespace {

constexpr long double pi_ld = 3.141592653589793238462643383279502884L;
constexpr std::int64_t phase_mask = (std::int64_t{1} << 30) - 1;

// Rounds half to even whatever rounding mode the caller left behind.
long double round_even(long double x) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long double r = std::nearbyintl(x);
    std::fesetround(saved);
    return r;
}

// One softening step of a rise or fall: 32-bit arithmetic, quotient toward zero.
inline std::int16_t soften(std::int16_t a, int steps) {
    std::int32_t v = a;
    for (int k = 0; k < steps; ++k) v = v * 8 / 9;
    return static_cast<std::int16_t>(v);
}

}  // namespace

void Keyer::build_sine_table() {
    const std::uint32_t r = random_.random_below(8);
    tone_level_ = static_cast<long double>(volume_position) / static_cast<long double>(r + 8);
    const long double peak = tone_level_ * 32767.0L;
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    for (std::size_t i = 0; i < sine_entries; ++i) {
        long double v =
            std::nearbyintl(std::sin(static_cast<long double>(i) * 2 * pi_ld / 32768) * peak);
        if (v > 32767) v = 32767;
        if (v < -32767) v = -32767;
        sine_table_[i] = static_cast<std::int16_t>(v);
    }
    std::fesetround(saved);
}

void Keyer::render_tone(std::int16_t* buffer, std::size_t capacity, std::int32_t& sample_pos,
                        std::int32_t n) {
    angle = 0;
    // Recomputed for every element so that a new pitch is heard from the next one. The
    // step only matters modulo 2^30; reducing it keeps any f inside the integer range.
    long double step_ld = round_even(f * 1073741824.0L / 8000.0L);
    step_ld = std::isfinite(step_ld) ? std::fmod(step_ld, 1073741824.0L) : 0;
    if (step_ld < 0) step_ld += 1073741824.0L;
    const std::int64_t phase_step = static_cast<std::int64_t>(step_ld);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (sample_pos < 0 || static_cast<std::size_t>(sample_pos) >= capacity) return;
        std::int16_t a = sine_table_[static_cast<std::uint32_t>(angle) >> 15];
        if (i < 32) a = soften(a, 33 - i);
        if (i > n - 32) a = soften(a, i - n + 33);
        buffer[sample_pos++] = a;
        angle = static_cast<std::int32_t>((angle + phase_step) & phase_mask);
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
