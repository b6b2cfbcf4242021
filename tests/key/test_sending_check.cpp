// The sending drill's tally per character: each character asked for counts once as
// sent, and as wrong when it was decoded as another or went missing; characters
// decoded but never asked for change no tally.
#include <gtest/gtest.h>

#include <algorithm>

#include "key/sending_check.h"
#include "fakes/seeded_random.h"

TEST(SendingCheck, TalliesEachCharacterAskedFor) {
    struct Case {
        const char16_t* asked;
        const char16_t* decoded;
        const char* tally;
    };
    const Case cases[] = {
        {u"CQ TEST", u"CQ TEST", "C 1 0;E 1 0;Q 1 0;S 1 0;T 2 0"},
        {u"CQ TEST", u"CQ TIST", "C 1 0;E 1 1;Q 1 0;S 1 0;T 2 0"},
        {u"CQ TEST", u"CQTST", "C 1 0;E 1 1;Q 1 0;S 1 0;T 2 0"},
        {u"CQ", u"C_Q", "C 1 0;Q 1 0"},
        {u"AB", u"", "A 1 1;B 1 1"},
        {u"", u"XYZ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(key::tally_text(key::tally_characters(c.asked, c.decoded)), c.tally);
}

TEST(SendingCheck, WordsAreDrawnFromTheListAndSpaced) {
    SeededRandom random(4);
    const std::u16string text = key::draw_sending_words(random, 6);
    EXPECT_EQ(std::count(text.begin(), text.end(), u' '), 5);
    EXPECT_EQ(key::draw_sending_words(random, 0), u"");
}
