// A Koch copy checked character by character: the marks beside the text sent, and
// each character's tally over the lesson.
#include <gtest/gtest.h>

#include "drills/copy_check.h"

namespace {

// The marks as one line: . right, - missed, x wrong, + extra, | after a group.
std::string marks(const CopyCheck& check) {
    std::string out;
    for (const CopyCell& c : check.cells) {
        out += c.mark == CopyMark::kRight    ? '.'
               : c.mark == CopyMark::kMissed ? '-'
               : c.mark == CopyMark::kWrong  ? 'x'
                                             : '+';
        if (c.group_end) out += '|';
    }
    return out;
}

}  // namespace

TEST(CopyCheck, EachErrorMarkedBesideTheTextSent) {
    const struct {
        std::u16string_view sent, typed;
        const char* marks;
    } cases[] = {
        {u"KMURE KMURE", u"KMURE KMURE", ".....|.....|"},
        {u"KMURE KMURE", u"kmu rekmure", ".....|.....|"},  // case and blanks do not count
        {u"KMU", u"KU", ".-.|"},
        {u"KMU", u"KRU", ".x.|"},
        {u"KMU", u"KMUE", "...|+"},
        {u"KM UR", u"", "--|--|"},
        {u"KM UR", u"KMEUR", "..|+..|"},
        {u"", u"KM", "++"},
        {u"", u"", ""},
    };
    for (const auto& c : cases) {
        const CopyCheck check = check_copy(c.typed, c.sent);
        EXPECT_EQ(marks(check), c.marks) << std::string(c.sent.begin(), c.sent.end()) << " / "
                                         << std::string(c.typed.begin(), c.typed.end());
        // The marks and the lesson's score agree.
        EXPECT_EQ(check.score(), score_copy(c.typed, c.sent));
    }
    // A wrong character keeps what was typed in its place, in capitals.
    const CopyCheck wrong = check_copy(u"kru", u"KMU");
    ASSERT_EQ(wrong.cells.size(), 3u);
    EXPECT_EQ(wrong.cells[1], (CopyCell{u'M', u'R', CopyMark::kWrong, false}));
    const CopyCheck extra = check_copy(u"KMUE", u"KMU");
    EXPECT_EQ(extra.cells.back(), (CopyCell{0, u'E', CopyMark::kExtra, false}));
}

TEST(CopyCheck, TallyPerCharacterWithTheMostErrorsFirst) {
    // K right three times; M once wrong (R), once missed; U right; E typed extra twice.
    const CopyCheck check = check_copy(u"KRK KUEE", u"KMKMK U");
    const std::vector<CharTally> want = {
        {u'M', 2, 0, 1, 1, 0},
        {u'E', 0, 0, 0, 0, 2},
        {u'K', 3, 3, 0, 0, 0},
        {u'U', 1, 1, 0, 0, 0},
    };
    EXPECT_EQ(check.tally, want);
    int sent = 0;
    for (const CharTally& t : check.tally) sent += t.sent;
    EXPECT_EQ(sent, check.score().sent);
}

TEST(CopyCheck, RowsForAFixedWidthFont) {
    // Three groups, two to a row; M wrong, E typed extra, the last U missed.
    const std::vector<CopyRow> rows = copy_rows(check_copy(u"KR KEU K", u"KM KU KU"), 2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].sent, u"KM K_U");
    EXPECT_EQ(rows[0].typed, u"KR KEU");
    EXPECT_EQ(rows[0].marks, u" x  + ");
    EXPECT_EQ(rows[1].sent, u"KU");
    EXPECT_EQ(rows[1].typed, u"K_");
    EXPECT_EQ(rows[1].marks, u" -");
    for (const CopyRow& r : rows) {
        EXPECT_EQ(r.sent.size(), r.typed.size());
        EXPECT_EQ(r.sent.size(), r.marks.size());
    }
    EXPECT_TRUE(copy_rows(check_copy(u"", u""), 2).empty());
}
