/*
 * Totals a text's length in whole dots, then converts that to seconds from the keyer's dot length.
 */
#include "pileup/morse_timing.h"

#include "keyer/keyer.h"
#include "keyer/morse_table.h"

double morse_seconds(std::u16string_view text, int wpm) {
    long long dots = 0;
    for (char16_t ch : text) {
        if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
        if (morse::in_table(ch))
            for (char16_t symbol : morse::morse_code(ch)) dots += (symbol == u'-' ? 3 : 1) + 1;
        // A character outside the table still adds these two.
        dots += 2;
    }
    return static_cast<double>(dots) * Keyer::dot_samples_at(wpm) / 8000.0;
}
