/*
 * Looks up a character's dots and dashes, and its display text, in one constant table. Both
 * lookups use the same range test and the same index, the character code minus 32, so K (75) reads
 * row 43. A character outside 32..90, lower-case letters included, gives an empty view, just as a
 * covered one without code does.
 */
#include "keyer/morse_table.h"

namespace morse {
namespace {

// Position alone ties a row to its character. Leaving a row out still compiles: the later
// characters each read the wrong row, and the last one gets empty views.
struct Entry {
    std::u16string_view code;
    std::u16string_view text;
};

// Indexed by character code - 32.
// clang-format off
constexpr Entry table[last_code - first_code + 1] = {
    {u"", u""},            // 32 space
    {u".-...", u"AS"},     // 33 !
    {u"", u""},            // 34 "
    {u"-.--.", u"KN"},     // 35 #
    {u"...-.-", u"SK"},    // 36 $
    {u"...-.", u"SN"},     // 37 %
    {u"-.-.-", u"KA"},     // 38 &
    {u"", u""},            // 39 '
    {u"", u""},            // 40 (
    {u"", u""},            // 41 )
    {u"...-.-", u"SK"},    // 42 *
    {u".-.-.", u"AR"},     // 43 +
    {u"--..--", u","},     // 44 ,
    {u"-....-", u"-"},     // 45 -
    {u".-.-.-", u"."},     // 46 .
    {u"-..-.", u"/"},      // 47 /
    {u"-----", u"0"},      // 48
    {u".----", u"1"},      // 49
    {u"..---", u"2"},      // 50
    {u"...--", u"3"},      // 51
    {u"....-", u"4"},      // 52
    {u".....", u"5"},      // 53
    {u"-....", u"6"},      // 54
    {u"--...", u"7"},      // 55
    {u"---..", u"8"},      // 56
    {u"----.", u"9"},      // 57
    {u"", u""},            // 58 :
    {u"", u""},            // 59 ;
    {u"", u""},            // 60 <
    {u"-...-", u"BT"},     // 61 =
    {u"", u""},            // 62 >
    {u"..--..", u"?"},     // 63 ?
    {u".-.-", u"AA"},      // 64 @
    {u".-", u"A"},         // 65
    {u"-...", u"B"},       // 66
    {u"-.-.", u"C"},       // 67
    {u"-..", u"D"},        // 68
    {u".", u"E"},          // 69
    {u"..-.", u"F"},       // 70
    {u"--.", u"G"},        // 71
    {u"....", u"H"},       // 72
    {u"..", u"I"},         // 73
    {u".---", u"J"},       // 74
    {u"-.-", u"K"},        // 75
    {u".-..", u"L"},       // 76
    {u"--", u"M"},         // 77
    {u"-.", u"N"},         // 78
    {u"---", u"O"},        // 79
    {u".--.", u"P"},       // 80
    {u"--.-", u"Q"},       // 81
    {u".-.", u"R"},        // 82
    {u"...", u"S"},        // 83
    {u"-", u"T"},          // 84
    {u"..-", u"U"},        // 85
    {u"...-", u"V"},       // 86
    {u".--", u"W"},        // 87
    {u"-..-", u"X"},       // 88
    {u"-.--", u"Y"},       // 89
    {u"--..", u"Z"},       // 90
};
// clang-format on

}  // namespace

std::u16string_view morse_code(char16_t ch) {
    // The range test must come first: a line feed (10) would index row -22, ahead of the table.
    return in_table(ch) ? table[ch - first_code].code : std::u16string_view{};
}

// The view points at a string literal, so it stays valid for the whole run. Different characters
// can share a text: both $ and * give SK.
std::u16string_view morse_text(char16_t ch) {
    return in_table(ch) ? table[ch - first_code].text : std::u16string_view{};
}

}  // namespace morse
