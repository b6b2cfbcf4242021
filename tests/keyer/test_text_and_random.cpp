/*
 * Checks the random source at its smallest ranges and at both bounds, and the text helpers on
 * ASCII, accented and malformed input. The random tests draw repeatedly since the seed varies, and
 * assert properties that hold for whatever sequence comes out.
 */
#include <gtest/gtest.h>

#include <set>

#include "keyer/random_source.h"
#include "keyer/text.h"

TEST(Random, BelowZeroAndOneAreZero) {
    ClockSeededRandom r;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(r.random_below(0), 0u);
        EXPECT_EQ(r.random_below(1), 0u);
    }
}

TEST(Random, BetweenReachesBothBoundsAndNothingOutside) {
    ClockSeededRandom r;
    std::set<std::uint32_t> seen;
    // With 26 letters, 2000 draws make a missing letter practically impossible, so demanding all
    // 26 doesn't make the test flaky.
    for (int i = 0; i < 2000; ++i) {
        auto v = r.random_between('A', 'Z');
        ASSERT_GE(v, static_cast<std::uint32_t>('A'));
        ASSERT_LE(v, static_cast<std::uint32_t>('Z'));
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 26u);
    // The full 16-bit range must not overflow into a zero-sized draw.
    for (int i = 0; i < 100; ++i) EXPECT_LE(r.random_between(0, 65535), 65535u);
    EXPECT_EQ(r.random_between(7, 7), 7u);
}

TEST(Text, UpperCaseFoldsAsciiLettersOnly) {
    EXPECT_EQ(upper_ascii(u"cq de w5ab é ß ?"), Text(u"CQ DE W5AB é ß ?"));
    EXPECT_TRUE(same_text_ignoring_case(u"qx0dah", u"QX0DAH"));
    EXPECT_FALSE(same_text_ignoring_case(u"é", u"É"));
    EXPECT_FALSE(same_text_ignoring_case(u"AB", u"ABC"));
}

TEST(Text, TrimRemovesBlanksAndControlCharacters) {
    EXPECT_EQ(trim(u" \t\r\nW5AB \r\n"), Text(u"W5AB"));
    EXPECT_EQ(trim(u"   "), Text());
    EXPECT_EQ(trim(u"A B"), Text(u"A B"));
}

TEST(Text, Utf8RoundTripAndInvalidBytes) {
    // One case for each UTF-8 length from one to four bytes; the last becomes two UTF-16 units.
    struct Case {
        std::string utf8;
        Text text;
    } cases[] = {
        {"abc", u"abc"},
        {"\xC3\xA9t\xC3\xA9", u"été"},
        {"\xE2\x82\xAC", u"€"},
        {"\xF0\x9F\x93\xBB", u"\U0001F4FB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_from_utf8(c.utf8), c.text);
        EXPECT_EQ(text_to_utf8(c.text), c.utf8);
    }
    // A lone continuation byte, a truncated sequence and an encoded surrogate all
    // become U+FFFD without swallowing the characters that follow.
    EXPECT_EQ(text_from_utf8("a\x80z"), Text(u"a\uFFFDz"));
    EXPECT_EQ(text_from_utf8("a\xC3"), Text(u"a\uFFFD"));
    // Each of the three surrogate bytes gets its own U+FFFD, while the truncated sequence above
    // gives one.
    EXPECT_EQ(text_from_utf8("\xED\xA0\x80!"), Text(u"\uFFFD\uFFFD\uFFFD!"));
}
