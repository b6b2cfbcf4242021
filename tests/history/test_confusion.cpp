// Which characters a typed call got wrong, found by aligning it with the sent call.
#include <gtest/gtest.h>

#include "history/confusion.h"

namespace {

struct Case {
    const char16_t* typed;
    const char16_t* sent;
    std::vector<CharMiss> misses;
};

TEST(CallMisses, AlignsTypedWithSent) {
    const Case cases[] = {
        {u"W5AD", u"W5AD", {}},
        {u"w5ad", u"W5AD", {}},                              // case does not count
        {u"W5AB", u"W5AD", {{u'D', u'B'}}},                  // one misread, not four
        {u"W5A", u"W5AD", {{u'D', 0}}},                      // the last one left out
        {u"5AD", u"W5AD", {{u'W', 0}}},                      // the first one left out
        {u"W55AD", u"W5AD", {{0, u'5'}}},                    // one added
        {u"K1ACB", u"K1ABC", {{u'B', u'C'}, {u'C', u'B'}}},  // swapped: two misreads
        {u"", u"AB", {{u'A', 0}, {u'B', 0}}},
        {u"AB", u"", {{0, u'A'}, {0, u'B'}}},
        // A shift against the whole call: one left out beats five misreads.
        {u"K1BCDE", u"K1ABCDE", {{u'A', 0}}},
        // A character heard as two: it is one misread and one added.
        {u"EI5X", u"S5X", {{0, u'E'}, {u'S', u'I'}}},
        {u"N5ZZ", u"W5ZZ", {{u'W', u'N'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text_to_utf8(c.typed) + " for " + text_to_utf8(c.sent));
        EXPECT_EQ(call_misses(c.typed, c.sent), c.misses);
    }
}

}  // namespace

TEST(AlignedCopy, KeepsTheRightCharactersBesideTheMisses) {
    using P = std::vector<CharMiss>;
    EXPECT_EQ(aligned_copy(u"kmu", u"KMU"), (P{{u'K', u'K'}, {u'M', u'M'}, {u'U', u'U'}}));
    EXPECT_EQ(aligned_copy(u"K5R", u"KHR"), (P{{u'K', u'K'}, {u'H', u'5'}, {u'R', u'R'}}));
    EXPECT_EQ(aligned_copy(u"KR", u"KMR"), (P{{u'K', u'K'}, {u'M', 0}, {u'R', u'R'}}));
    EXPECT_EQ(aligned_copy(u"", u""), P{});
}
