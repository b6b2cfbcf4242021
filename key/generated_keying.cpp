/*
 * Turns text into marks by moving a time cursor over the code of each character; a gap is held
 * back until the next mark needs it, so none is added before the first mark or after the last.
 */
#include "key/generated_keying.h"

#include <algorithm>
#include <random>

#include "keyer/keyer.h"
#include "keyer/morse_table.h"

namespace key {

std::vector<Mark> generate_keying(std::u16string_view text, const KeyingStyle& style,
                                  std::int64_t start) {
    std::mt19937 engine(style.seed);
    std::uniform_real_distribution<double> draw(-style.jitter, style.jitter);
    const double dot = Keyer::dot_samples_at(style.wpm);
    // Each call draws a new factor; the result is rounded and is at least one sample.
    auto len = [&](double dits) {
        const double v = dits * dot * (1 + draw(engine));
        return std::max<std::int64_t>(1, static_cast<std::int64_t>(v + 0.5));
    };
    std::vector<Mark> marks;
    std::int64_t t = start;
    double pending_gap = 0;  // dits of gap before the next mark
    for (char16_t ch : text) {
        if (ch == u' ') {
            // Replaces the character gap instead of adding to it, so a run of spaces still gives
            // one word gap.
            if (!marks.empty()) pending_gap = style.word_gap_dits;
            continue;
        }
        if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
        if (!morse::in_table(ch) || morse::morse_code(ch).empty()) continue;
        for (char16_t symbol : morse::morse_code(ch)) {
            if (pending_gap > 0) t += len(pending_gap);
            const std::int64_t n = len(symbol == u'-' ? style.dah_dits : 1);
            marks.push_back(Mark{t, static_cast<std::int32_t>(n)});
            t += n;
            pending_gap = 1;
        }
        pending_gap = style.char_gap_dits;
    }
    return marks;
}

}  // namespace key
