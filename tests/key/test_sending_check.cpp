// The sending drill's tally per character: each character asked for counts once as
// sent, and as wrong when it was decoded as another or went missing; characters
// decoded but never asked for change no tally.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "key/sending_check.h"
#include "fakes/seeded_random.h"

TEST(SendingCheck, TalliesEachCharacterAskedFor) {
    struct Case {
        const char16_t* asked;
        const char16_t* decoded;
        const char* tally;
    };
    // Each tally entry reads character, times sent, times wrong. In the second row the E of TEST
    // came out as I, so E is 1 1 while both T's stay right at 2 0. The third row loses the space
    // and the E, yet the S and T after them still match: a loss must not shift the comparison of
    // what follows, and the space gets no entry.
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
    // Six words need five separators, so an extra space at either end would fail the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), u' '), 5);
    EXPECT_EQ(key::draw_sending_words(random, 0), u"");
}

TEST(SendingCheck, TalliesOfSessionsAddUpAndDamagedEntriesAreLeftOut) {
    struct Case {
        const char* what;
        std::vector<const char*> sessions;
        const char* total;
    };
    // The damaged row holds a count that is no number, an empty entry, a missing count, a negative
    // one, a two-character key, a surplus field and more wrong than sent (5 9); A and H around
    // them must survive.
    const Case cases[] = {
        {"one session, read back", {"C 1 0;E 1 1;Q 1 0;T 2 0"}, "C 1 0;E 1 1;Q 1 0;T 2 0"},
        {"two sessions add up", {"A 3 1;B 2 0", "A 1 1;C 4 2"}, "A 4 2;B 2 0;C 4 2"},
        {"damaged entries", {"A 3 1;B x 0;;C 2;D -1 0;EE 1 1;F 2 1 9;G 5 9;H 1 0"}, "A 3 1;H 1 0"},
        {"';' sent", {"; 2 1;/ 4 1", "; 1 0"}, "/ 4 1;; 3 1"},
        {"beyond any session", {"A 999999999 0;B 99999999999 0;C 2 1"}, "C 2 1"},
        {"nothing", {"", ";;;"}, ""},
    };
    for (const Case& c : cases) {
        // A fresh map for each case, filled by all its sessions in turn.
        std::map<char16_t, key::CharTally> total;
        for (const char* s : c.sessions) key::add_tally_text(s, total);
        EXPECT_EQ(key::tally_text(total), c.total) << c.what;
    }
}
