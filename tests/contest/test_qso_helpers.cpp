// The engine's small helpers: number comparison, padding, the worked list, log
// lines, the progress panel and its rounding.
#include <gtest/gtest.h>

#include "contest/qso_engine.h"

namespace {

// The two sides are not treated alike. An unreadable left text counts as 0, so an empty one equals
// "0", while an unreadable right text matches nothing: empty against empty is false, and so is
// "42?" or " 42" on the right. Readable numbers compare by value, which is why leading zeros and a
// plus sign make no difference.
TEST(SameNumber, ReadsDecimalWholeNumbers) {
    struct Case {
        const char16_t *a, *b;
        bool same;
    } cases[] = {
        {u"042", u"42", true},   {u"042", u"042", true},
        {u"042", u"0042", true}, {u"042", u"043", false},
        {u"042", u"", false},    {u"042", u"42?", false},
        {u"042", u" 42", false}, {u"000", u"0", true},
        {u"001", u"+1", true},   {u"", u"0", true},  // an unreadable serial counts as 0
        {u"", u"", false},       {u"X", u"Y", false},
        {u"042", u"4 2", false}, {u"042", u"99999999999", false},
        {u"-5", u"-05", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(same_number(c.a, c.b), c.same)
            << text_to_utf8(c.a) << " vs " << text_to_utf8(c.b);
}

// The result is exactly as wide as asked, so text that is too long is cut on the side where blanks
// would go. At width 4, "12345" keeps its end "2345" from pad_left and its start "1234" from
// pad_right.
TEST(Padding, LeftAndRight) {
    struct Case {
        const char16_t* text;
        int width;
        const char16_t *left, *right;
    } cases[] = {
        {u"1", 4, u"   1", u"1   "},
        {u"12345", 4, u"2345", u"1234"},
        {u"", 3, u"   ", u"   "},
        {u"K5ZZ", 10, u"      K5ZZ", u"K5ZZ      "},
        {u"DL1ABC/P/MM", 10, u"L1ABC/P/MM", u"DL1ABC/P/M"},
        {u"X", 0, u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pad_left(c.text, c.width), c.left) << text_to_utf8(c.text);
        EXPECT_EQ(pad_right(c.text, c.width), c.right) << text_to_utf8(c.text);
    }
}

// Each call in the list is closed by a full stop, and a match needs a boundary on both sides. In
// "KW5AB.W5AB." the first hit is the tail of a longer call, so the search has to go on past it to
// find the real one.
TEST(WorkedBefore, LooksForTheWholeCall) {
    struct Case {
        const char16_t *worked, *call;
        bool dupe;
    } cases[] = {
        {u"", u"W5AB", false},
        {u"W5AB.", u"W5AB", true},
        {u"K1A.W5AB.N6X.", u"W5AB", true},
        {u"K1A.N6X.W5AB.", u"W5AB", true},
        {u"KW5AB.", u"W5AB", false},  // only the tail of a longer call
        {u"KW5AB.W5AB.", u"W5AB", true},
        {u"W5ABC.", u"W5AB", false},
        {u"K1A.KW5AB.N6X.", u"W5AB", false},
        {u"W5AB.", u"W5A", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(worked_before(c.worked, c.call), c.dupe)
            << text_to_utf8(c.worked) << " / " << text_to_utf8(c.call);
}

// The number takes 4 columns and the call 10. Types 2 and 4 show the contact number again, 3 wide,
// in place of 599. Number 12345 loses its first digit to keep the columns aligned, and a type
// outside 0 to 4 gives an empty line.
TEST(LogLine, FormsPerContestType) {
    SimulatorState sim;
    sim.station_call = u"K5ZZ";
    sim.serial_no = u"042";
    sim.county = u"LANG";
    struct Case {
        int n, type;
        const char16_t* line;
    } cases[] = {
        {1, 0, u"   1 12:34 K5ZZ       599 599 042"},
        {12, 1, u"  12 12:34 K5ZZ       599 LANG 599"},
        {3, 3, u"   3 12:34 K5ZZ       599 LANG 599"},
        {7, 2, u"   7 12:34 K5ZZ         7 LANG 042"},
        {250, 4, u" 250 12:34 K5ZZ       250 LANG 042"},
        {12345, 0, u"2345 12:34 K5ZZ       599 599 042"},
        {1, 5, u""},
        {1, -1, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(log_line(c.n, u"12:34", sim, c.type), c.line) << c.n << " " << c.type;
}

// std::round would take halves away from zero, turning 2.5 into 3 and -2.5 into -3, so it cannot
// stand in here.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double v;
        std::int64_t r;
    } cases[] = {
        {0.5, 0},  {1.5, 2},   {2.5, 2},   {3.5, 4}, {2.4999, 2}, {2.5001, 3},
        {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {7.0, 7}, {0.0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(round_half_even(c.v), c.r) << c.v;
}

// The rate is contacts times 60 over the minutes: 5 in 12 minutes make 25. Zero elapsed minutes
// give a rate of 0, and a negative remaining time is printed as it comes.
TEST(ProgressText, CountRateAndMinutes) {
    struct Case {
        int n;
        double minutes;
        std::int64_t remaining;
        const char16_t* text;
    } cases[] = {
        {1, 5, 55, u"1 contacts. Rate: 12 contacts / hr. Time remaining: 55 mins."},
        {5, 12, 48, u"5 contacts. Rate: 25 contacts / hr. Time remaining: 48 mins."},
        // 1 in 24 minutes is 2.5 an hour, 7 in 120 minutes 3.5: halves to even.
        {1, 24, 36, u"1 contacts. Rate: 2 contacts / hr. Time remaining: 36 mins."},
        {7, 120, -60, u"7 contacts. Rate: 4 contacts / hr. Time remaining: -60 mins."},
        {1, 0, 60, u"1 contacts. Rate: 0 contacts / hr. Time remaining: 60 mins."},
    };
    // The elapsed time goes in as a fraction of a day, so 24 minutes become 1/60.
    for (const auto& c : cases)
        EXPECT_EQ(progress_text(c.n, c.minutes / 1440.0, c.remaining), c.text) << c.n;
}

}  // namespace
