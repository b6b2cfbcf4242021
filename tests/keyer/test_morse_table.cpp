// The keyer's vocabulary: what each character sends and shows.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "keyer/morse_table.h"
#include "keyer/text.h"

namespace {
// Converts the table's entry to UTF-8 so that it compares with plain literals and prints readably
// when a check fails. An empty result is ambiguous: a character in the table without a code and
// one outside it both give "", and only in_table tells them apart.
std::string code_of(char16_t ch) {
    return text_to_utf8(Text(morse::morse_code(ch)));
}
std::string text_of(char16_t ch) {
    return text_to_utf8(Text(morse::morse_text(ch)));
}
}  // namespace

TEST(MorseTable, ProsignsAndTheirNames) {
    struct Case {
        char16_t ch;
        const char* code;
        const char* text;
    };
    const Case cases[] = {
        {u'!', ".-...", "AS"},  {u'#', "-.--.", "KN"}, {u'$', "...-.-", "SK"},
        {u'*', "...-.-", "SK"}, {u'%', "...-.", "SN"}, {u'&', "-.-.-", "KA"},
        {u'+', ".-.-.", "AR"},  {u'=', "-...-", "BT"}, {u'@', ".-.-", "AA"},
    };
    // The casts to char make the failure message show the sign itself, not its number; nothing is
    // lost, as each of these characters is ASCII.
    for (const Case& c : cases) {
        EXPECT_EQ(code_of(c.ch), c.code) << static_cast<char>(c.ch);
        EXPECT_EQ(text_of(c.ch), c.text) << static_cast<char>(c.ch);
    }
}

TEST(MorseTable, PunctuationWithoutCodeShowsNothing) {
    // The list starts with a blank, which has a row like the others. Checking in_table first
    // separates these empty rows from characters that have no row at all.
    for (char16_t ch : std::u16string_view(u" \"'():;<>")) {
        EXPECT_TRUE(morse::in_table(ch));
        EXPECT_EQ(code_of(ch), "") << static_cast<char>(ch);
        EXPECT_EQ(text_of(ch), "") << static_cast<char>(ch);
    }
}

TEST(MorseTable, DigitsFollowTheirCountingRule) {
    // 1..5 start with that many dots, 6..9 and 0 with (digit - 5, or 5) dashes.
    for (int d = 0; d <= 9; ++d) {
        // Zero counts as ten, so it falls in the dash-first group with 10 - 5 = 5 leading dashes
        // and no dots.
        const int lead = d == 0 ? 10 : d;
        std::string expected;
        for (int k = 0; k < 5; ++k) {
            const bool first_kind = k < (lead <= 5 ? lead : lead - 5);
            // A dot is due in the leading part of 1..5 or in the tail of the others. For 3, k =
            // 0..2 gives dots and the rest dashes, "...--"; for 7, the lead is 7 - 5 = 2 dashes,
            // then dots, "--...".
            expected += (lead <= 5) == first_kind ? '.' : '-';
        }
        EXPECT_EQ(code_of(static_cast<char16_t>(u'0' + d)), expected) << d;
        EXPECT_EQ(text_of(static_cast<char16_t>(u'0' + d)),
                  std::string(1, static_cast<char>('0' + d)));
    }
}

TEST(MorseTable, LettersAndPlainSignsShowThemselvesAndDecodeUniquely) {
    std::map<std::string, std::string> seen;  // code -> display text
    for (char16_t ch = morse::first_code; ch <= morse::last_code; ++ch) {
        const std::string code = code_of(ch);
        for (char s : code) ASSERT_TRUE(s == '.' || s == '-') << static_cast<char>(ch);
        if (ch >= u'A' && ch <= u'Z') {
            EXPECT_EQ(text_of(ch), std::string(1, static_cast<char>(ch)));
            EXPECT_GE(code.size(), 1u);
            EXPECT_LE(code.size(), 4u) << static_cast<char>(ch);
        }
        // Rows without a code would otherwise share one empty key and raise the count below from
        // 49 to 50.
        if (code.empty()) continue;
        // A repeated code leaves the first entry in place, so `it` then points at the text of the
        // earlier character: '*' is compared with what '$' stored.
        auto [it, fresh] = seen.emplace(code, text_of(ch));
        // The one code with two characters is SK, and both show the same name.
        if (!fresh) {
            EXPECT_EQ(it->second, text_of(ch)) << code;
        }
    }
    // Letters, digits, eight prosigns (SK twice) and five plain signs.
    EXPECT_EQ(seen.size(), 26u + 10 + 8 + 5);
    for (char16_t ch : std::u16string_view(u",-./?"))
        EXPECT_EQ(text_of(ch), std::string(1, static_cast<char>(ch)));
    // The letters' codes: all 30 codes of one to four elements, less the four that
    // are not letters (..--, .-.-, ---., ----).
    std::set<std::string> letter_codes;
    // Collected apart from `seen`, because .-.- is in the table as the code of '@' and would be
    // found there. There are 2 + 4 + 8 + 16 = 30 codes of up to four elements; 26 distinct ones
    // without these four must be all the rest.
    for (char16_t ch = u'A'; ch <= u'Z'; ++ch) letter_codes.insert(code_of(ch));
    EXPECT_EQ(letter_codes.size(), 26u);
    for (const char* not_letter : {"..--", ".-.-", "---.", "----"})
        EXPECT_EQ(letter_codes.count(not_letter), 0u);
}

TEST(MorseTable, OutsideTheRangeHasNoEntry) {
    // '\x1f' and '[' are the direct neighbours of the range, and the lookup does not fold case, so
    // small letters get nothing.
    for (char16_t ch :
         {u'\0', u'\r', u'\n', u'\x1f', u'[', u'_', u'a', u'z', u'\u00c9', u'\uffff'}) {
        EXPECT_FALSE(morse::in_table(ch));
        EXPECT_TRUE(morse::morse_code(ch).empty());
        EXPECT_TRUE(morse::morse_text(ch).empty());
    }
}

TEST(MorseTable, EveryRowAsPublished) {
    // The whole table written out row by row, so that a single wrong entry shows here
    // even where the sound tests decode with the program's own table.
    struct Row {
        char16_t ch;
        const char* code;
        const char* text;
    };
    const Row rows[] = {
        {32, "", ""},         {33, ".-...", "AS"}, {34, "", ""},         {35, "-.--.", "KN"},
        {36, "...-.-", "SK"}, {37, "...-.", "SN"}, {38, "-.-.-", "KA"},  {39, "", ""},
        {40, "", ""},         {41, "", ""},        {42, "...-.-", "SK"}, {43, ".-.-.", "AR"},
        {44, "--..--", ","},  {45, "-....-", "-"}, {46, ".-.-.-", "."},  {47, "-..-.", "/"},
        {48, "-----", "0"},   {49, ".----", "1"},  {50, "..---", "2"},   {51, "...--", "3"},
        {52, "....-", "4"},   {53, ".....", "5"},  {54, "-....", "6"},   {55, "--...", "7"},
        {56, "---..", "8"},   {57, "----.", "9"},  {58, "", ""},         {59, "", ""},
        {60, "", ""},         {61, "-...-", "BT"}, {62, "", ""},         {63, "..--..", "?"},
        {64, ".-.-", "AA"},   {65, ".-", "A"},     {66, "-...", "B"},    {67, "-.-.", "C"},
        {68, "-..", "D"},     {69, ".", "E"},      {70, "..-.", "F"},    {71, "--.", "G"},
        {72, "....", "H"},    {73, "..", "I"},     {74, ".---", "J"},    {75, "-.-", "K"},
        {76, ".-..", "L"},    {77, "--", "M"},     {78, "-.", "N"},      {79, "---", "O"},
        {80, ".--.", "P"},    {81, "--.-", "Q"},   {82, ".-.", "R"},     {83, "...", "S"},
        {84, "-", "T"},       {85, "..-", "U"},    {86, "...-", "V"},    {87, ".--", "W"},
        {88, "-..-", "X"},    {89, "-.--", "Y"},   {90, "--..", "Z"},
    };
    // 90 - 32 + 1 = 59 rows, those without a code included.
    ASSERT_EQ(std::size(rows), 59u);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        // Ties each row to its position, so a row left out, doubled or swapped stops the test here
        // before its texts are compared.
        ASSERT_EQ(r.ch, morse::first_code + i) << "the rows run from 32 to 90 without a gap";
        ASSERT_TRUE(morse::in_table(r.ch)) << int{r.ch};
        EXPECT_EQ(code_of(r.ch), r.code) << "code " << int{r.ch};
        EXPECT_EQ(text_of(r.ch), r.text) << "code " << int{r.ch};
    }
    // With every row from 32 to 90 found above, these two neighbours fix both ends of the range.
    EXPECT_FALSE(morse::in_table(31));
    EXPECT_FALSE(morse::in_table(91));
}
