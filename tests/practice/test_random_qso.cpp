// The random QSO composer, sentence by sentence, from fixed draws.
#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/fake_random.h"
#include "practice/random_qso.h"

namespace {

// Draws that pick easily told pieces: WA3XYZ, "Chris ", "Boston ", "TX " (no call
// area), " TS2000 ", " RST 579 ", " TNX for the signal report ".
QsoDraws chosen(std::uint32_t sentence) {
    // Most fields are indexes into the composer's lists, but the letters are characters already.
    // All three are set even when the call will use two, and a state without a call area lets the
    // digit 3 show.
    QsoDraws d;
    d.prefix = 1;
    d.digit = 3;
    d.letters = {u'X', u'Y', u'Z'};
    d.suffix_length_pick = 0;
    d.name = 1;
    d.town = 2;
    d.state = 0;
    d.rig = 0;
    d.report = 2;
    d.remark = 5;
    d.sentence = sentence;
    return d;
}

// The pieces as they stand in the finished, upper-cased text.
const Text OP = u"QX0DAH";
const Text R = u"WA3XYZ";
// Name, town, state, rig, report and remark bring their own blanks, while the two calls have none.
// The double blanks in the expected texts come from a piece's blank meeting one of the sentence's,
// and they are part of what is sent.
const Text NAME = u"CHRIS ";
const Text TOWN = u"BOSTON ";
const Text STATE = u"TX ";
const Text RIG = u" TS2000 ";
const Text REPORT = u" RST 579 ";
const Text REMARK = u" TNX FOR THE SIGNAL REPORT ";

// The expected texts stand in the order of the sentence index, which counts from 0; a failure
// names the template counting from 1, so index 6 is reported as template 7.
TEST(RandomQso, EachSentence) {
    const Text expected[] = {
        OP + u" " + OP + u" DE " + R + u" " + R + u" HELLO OM  TNX FOR THE CALL   MY NAME IS " +
            NAME + u" ES QTH IS " + TOWN + u", " + STATE + u"  UR SIGS " + REPORT + u" " + REMARK +
            u"   BK TU " + OP + u" DE " + R + u" K ",
        OP + u" " + OP + u" DE " + R + u" " + R + u"  BK  HELLO OM  GM   MY NAME IS " + NAME +
            u" ES QTH IS " + TOWN + u", " + STATE + u"  UR SIGS " + REPORT + u" RIG IS " + RIG +
            u"   BACK TU " + OP + u" DE " + R + u" K ",
        OP + u" " + OP + u" DE " + R + u" " + R + u" TNX FOR THE CALL OM   MY NAME IS " + NAME +
            u" ES QTH IS " + TOWN + u", " + STATE + u"  UR SIGS " + REPORT + u" " + REMARK +
            u"    TU " + OP + u" DE " + R + u" K ",
        OP + u" " + OP + u" DE " + R + u" " + R + u" TNX FOR THE CALL OM   MY NAME IS " + NAME +
            u" ES QTH IS " + TOWN + u", " + STATE + u"  UR SIGS " + REPORT + u" RIG IS " + RIG +
            u"   BACK TU " + OP + u" DE " + R + u" K ",
        OP + u" " + OP + u" DE " + R + u" " + R + u" TNX FOR THE CALL OM  QTH IS " + TOWN + u", " +
            STATE + u"  UR SIGS " + REPORT + u" MY NAME IS " + NAME + u"   " + REMARK +
            u"   BK TU " + OP + u" DE " + R + u" K ",
        OP + u" " + OP + u" DE " + R + u" " + R + u" FB OM  QTH IS " + TOWN + u", " + STATE +
            u"  UR SIGS " + REPORT + u"  MY NAME IS " + NAME + u" ES " + REMARK + u"  73  TU ",
        OP + u" " + OP + u" DE " + R + u" " + R +
            u" HELLO OM  TNX FOR THE CALL   MY NAME IS TAVRIN ES QTH IS QUELLPORT, TX   UR SIGS "
            u"RST 579 579   BACK TU ",
        OP + u" DE " + R + u"  BK  HELLO OM  TNX FOR THE CALL   MY NAME IS " + NAME +
            u" ES QTH IS " + TOWN + u",  " + STATE + u"  UR RST " + REPORT + u" BK  " + REMARK +
            u"   BACK TU " + OP + u" DE " + R + u" K ",
        OP + u" DE " + R + u" FB OM  QTH IS " + STATE + u",   " + STATE + u"  UR SIGS " + REPORT +
            u"  MY NAME IS " + NAME + u" ES " + REMARK + u"    BCNU 73",
        OP + u" DE " + R + u"  BK  GLAD TO WRK U FOR THE FIRST TIME OM   MY NAME IS " + NAME +
            u" ES QTH IS " + TOWN + u", " + STATE + u"  UR SIGS " + REPORT + u" " + REMARK +
            u"    TU ",
        OP + u" DE " + R + u" R  R  R  TNX FOR THE CALL OM   MY NAME IS " + NAME + u" ES QTH IS " +
            TOWN + u", " + STATE + u"  UR SIGS " + REPORT + u" RIG IS " + RIG + u"   BACK TU " +
            OP + u" DE " + R + u" K ",
        OP + u" DE " + R + u" HELLO OM  TNX FOR THE CALL   MY NAME IS " + NAME + u" ES QTH IS " +
            TOWN + u", " + STATE + u"  UR SIGS " + REPORT + u" " + REMARK + u"   BK TU OM   BK  " +
            OP + u"DE " + R + u" K ",
    };
    // The loop reads the table by template number, so a template added without its expected text
    // must stop the build rather than read past the end.
    static_assert(std::size(expected) == kQsoTemplateCount);
    for (std::uint32_t t = 0; t < kQsoTemplateCount; ++t)
        EXPECT_EQ(text_to_utf8(compose_random_qso(chosen(t), u"qx0dah")), text_to_utf8(expected[t]))
            << "template " << t + 1;
}

// Only the two ends of the text are checked, where the operator's call stands; EachSentence covers
// the middle.
TEST(RandomQso, CallBoxPieces) {
    struct Case {
        const char* what;
        std::uint32_t sentence;
        Text op;
        Text starts;
        Text ends;
    } cases[] = {
        // An empty call box leaves the blanks around it.
        {"empty call, template 1", 0, u"", u"  DE WA3XYZ WA3XYZ HELLO", u"   BK TU  DE WA3XYZ K "},
        {"empty call, template 8", 7, u"", u" DE WA3XYZ  BK  HELLO", u"   BACK TU  DE WA3XYZ K "},
        // Template 12 runs the operator's call into "de".
        {"template 12", 11, u"k1abc", u"K1ABC DE WA3XYZ HELLO",
         u"   BK TU OM   BK  K1ABCDE WA3XYZ K "},
        // Only the ASCII letters are upper-cased.
        {"accented call", 0, u"k\u00e91x", u"K\u00e91X K\u00e91X DE ",
         u"TU K\u00e91X DE WA3XYZ K "},
    };
    for (const auto& c : cases) {
        const Text text = compose_random_qso(chosen(c.sentence), c.op);
        EXPECT_EQ(text_to_utf8(text.substr(0, c.starts.size())), text_to_utf8(c.starts)) << c.what;
        // The sizes are unsigned: without this stop, a text shorter than the expected end would
        // make the subtraction below wrap round, and substr would throw.
        ASSERT_GE(text.size(), c.ends.size()) << c.what;
        EXPECT_EQ(text_to_utf8(text.substr(text.size() - c.ends.size())), text_to_utf8(c.ends))
            << c.what;
    }
}

// A call is prefix, digit and two or three letters, and a state with a call area replaces the
// digit. For {0, 9, 4, 3}: "W", digit 9, pick 4 for three letters, then "CA " changes the 9 to 6,
// giving W6XYZ. Picks 1 and 2 of 0 to 5 give two letters, so one call in three is short.
TEST(RandomQso, RobotCall) {
    struct Case {
        // The state is a place in the list, not a name. Entries with the same text can differ: "MA
        // " at 30 sets area 1, while the one at 2 leaves the digit alone. Inserting a state would
        // shift these numbers.
        std::uint32_t prefix, digit, suffix_pick, state;
        const char* call;
    } cases[] = {
        {1, 3, 0, 0, "WA3XYZ"},  // pick 1 of 6: three letters
        {1, 3, 1, 0, "WA3XY"},   // picks 2 and 3: two letters
        {1, 3, 2, 0, "WA3XY"},   {1, 3, 3, 0, "WA3XYZ"},
        {0, 9, 5, 0, "W9XYZ"},   {0, 9, 4, 3, "W6XYZ"},  // "CA " sets the call area
        {0, 9, 4, 4, "W9XYZ"},                           // "CA CA " does not
        {3, 0, 0, 9, "K8XYZ"},                           // "OH "
        {3, 0, 0, 29, "K8XYZ"},                          // the other "OH "
        {9, 5, 0, 30, "WD1XYZ"},  // "MA " at the end of the list; the first "MA " has none
        {9, 5, 0, 2, "WD5XYZ"},  {4, 5, 0, 32, "KD2XYZ"},  // "NY "
        {4, 5, 0, 34, "KD3XYZ"},                           // "PA "; the first "PA " has none
        {4, 5, 0, 10, "KD5XYZ"}, {6, 5, 0, 37, "NM5XYZ"},  // "NM "
        {7, 5, 0, 38, "AD7XYZ"},                           // "ID "
        {8, 5, 0, 40, "AI9XYZ"},                           // "WI "
        {2, 5, 0, 41, "WB0XYZ"},                           // "NB "
        {2, 5, 1, 42, "WB0XY"},                            // "CO "
    };
    for (const auto& c : cases) {
        // Area 0 is a real area: with state 41 the drawn 5 becomes 0, as in WB0XYZ. A state
        // without an area therefore has to be marked by something other than 0.
        QsoDraws d = chosen(0);
        d.prefix = c.prefix;
        d.digit = c.digit;
        d.suffix_length_pick = c.suffix_pick;
        d.state = c.state;
        EXPECT_EQ(text_to_utf8(robot_call(d)), c.call) << c.call;
        // The composed text must carry the same call that robot_call gives by itself.
        EXPECT_NE(compose_random_qso(d, u"K1ABC").find(Text(u"K1ABC DE ") + robot_call(d)),
                  Text::npos);
    }
}

TEST(RandomQso, FixedSentenceStillTakesTheCallArea) {
    // This sentence has fixed words for name, town and state, so the draws below may be anything,
    // yet the state still reaches the call: "CA " turns WA3XYZ into WA6XYZ while the text goes on
    // saying TX.
    QsoDraws d = chosen(6);
    d.name = 12;
    d.town = 29;
    d.state = 3;  // "CA "
    const Text text = compose_random_qso(d, u"K1ABC");
    EXPECT_EQ(
        text_to_utf8(text),
        "K1ABC K1ABC DE WA6XYZ WA6XYZ HELLO OM  TNX FOR THE CALL   MY NAME IS TAVRIN ES QTH IS "
        "QUELLPORT, TX   UR SIGS RST 579 579   BACK TU ");
}

TEST(RandomQso, DrawsInOrderWithPauses) {
    // From the name onward each draw is the highest its bound allows, such as 28 of 29 and 42 of
    // 43, so the last entry of each list is reached.
    FakeRandom random{7, 2, 0, 25, 12, 2, 28, 31, 42, 18, 12, 18, 11};
    int pauses = 0;
    const QsoDraws d = draw_random_qso(random, [&] { ++pauses; });
    // In order: prefix, digit, three letters, the pick of the suffix length, name, town, state,
    // rig, report, remark, sentence. The third letter is drawn although this call uses two, so the
    // later draws keep their places whatever the pick.
    const std::vector<std::uint32_t> bounds = {10, 10, 26, 26, 26, 6, 29, 32, 43, 19, 13, 19, 12};
    EXPECT_EQ(random.asked(), bounds);
    EXPECT_TRUE(random.used_up());
    // Fewer than the thirteen draws: not every draw is followed by a pause.
    EXPECT_EQ(pauses, 7);
    EXPECT_EQ(text_to_utf8(robot_call(d)), "AD0AZ");  // "CO " gives 0; pick 3 of 6: two letters
    const Text text = compose_random_qso(d, u"K1ABC");
    const std::string tail = "   BK TU OM   BK  K1ABCDE AD0AZ K ";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text_to_utf8(text.substr(text.size() - tail.size())), tail);
    EXPECT_NE(text.find(u"MY NAME IS JEFF  ES QTH IS CLEVELAND, CO "), Text::npos);
    EXPECT_NE(text.find(u" 599 NICE SIGS "), Text::npos);
    EXPECT_NE(text.find(u"KEYER IS NOT WORKING VERY WELL"), Text::npos);
}

// The longest text for a call of each length: every piece at its longest, in each
// sentence. A call of three characters or more appears three times at most, a
// shorter one adds at most two per character.
TEST(RandomQso, LengthBound) {
    // Gives the index and not the entry, since QsoDraws holds indexes. Among entries of equal
    // length the first wins, which does not matter to a length.
    const auto longest = [](const auto& list, auto length) {
        std::uint32_t best = 0;
        for (std::uint32_t i = 0; i < list.size(); ++i)
            if (length(list[i]) > length(list[best])) best = i;
        return best;
    };
    const auto size = [](std::u16string_view s) { return s.size(); };
    QsoDraws d = chosen(0);
    d.prefix = longest(kQsoPrefixes, size);
    d.suffix_length_pick = 0;
    d.name = longest(kQsoNames, size);
    d.town = longest(kQsoTowns, size);
    // States are records with a call area beside the text, so the length has to be taken from the
    // text.
    d.state = longest(kQsoStates, [](const QsoState& s) { return s.text.size(); });
    d.rig = longest(kQsoRigs, size);
    d.report = longest(kQsoReports, size);
    d.remark = longest(kQsoRemarks, size);
    // Two characters of prefix, one digit and three letters. A call area swaps one digit for
    // another and cannot lengthen the call.
    EXPECT_EQ(robot_call(d).size(), 6u);
    for (std::size_t length = 0; length <= 10; ++length) {
        std::size_t most = 0;
        for (std::uint32_t t = 0; t < kQsoTemplateCount; ++t) {
            d.sentence = t;
            most = std::max(most, compose_random_qso(d, Text(length, u'K')).size());
        }
        // Sentences that name the operator's call twice can be 3 characters longer in their fixed
        // parts, so they lead for short calls, and those that name it three times take over as the
        // call grows. Both forms give 244 at length 3; an empty call gives 238 and ten characters
        // give 265.
        const std::size_t bound = length >= 3 ? 235 + 3 * length : 238 + 2 * length;
        // Equality, not a limit: shortening a longest piece shows up here as well as lengthening
        // one.
        EXPECT_EQ(most, bound) << "call of " << length;
    }
    d.sentence = 0;
    // The first sentence names the call three times and reaches the bound: 235 + 3 * 6 = 253.
    EXPECT_EQ(compose_random_qso(d, u"QX0DAH").size(), 253u);
}

}  // namespace
