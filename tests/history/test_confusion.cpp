// Which characters a typed call got wrong, found by aligning it with the sent call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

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

namespace {

// The alignment as the whole table of edit distances gives it, with the same
// preferences on the way back: what the bounded one must match whenever it finds
// the shortest alignment.
std::vector<CharMiss> whole_table(std::u16string_view typed_in, std::u16string_view sent_in) {
    const Text typed = upper_ascii(typed_in), sent = upper_ascii(sent_in);
    const std::size_t n = sent.size(), m = typed.size();
    std::vector<std::size_t> d((n + 1) * (m + 1));
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& {
        return d[i * (m + 1) + j];
    };
    const auto cost = [&](std::size_t i, std::size_t j) {
        return sent[i - 1] == typed[j - 1] ? 0u : 1u;
    };
    for (std::size_t i = 0; i <= n; ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= m; ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j)
            at(i, j) =
                std::min({at(i - 1, j - 1) + cost(i, j), at(i - 1, j) + 1, at(i, j - 1) + 1});
    std::vector<CharMiss> pairs;
    std::size_t i = n, j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + cost(i, j)) {
            pairs.push_back({sent[i - 1], typed[j - 1]});
            --i, --j;
        } else if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
            pairs.push_back({sent[i - 1], 0});
            --i;
        } else {
            pairs.push_back({0, typed[j - 1]});
            --j;
        }
    }
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

// A text of `length` characters of a small set, from a fixed seed.
Text drawn_text(std::uint32_t& seed, std::size_t length, std::u16string_view set) {
    Text out;
    for (std::size_t k = 0; k < length; ++k) {
        seed = seed * 1103515245u + 12345u;
        out += set[(seed >> 16) % set.size()];
    }
    return out;
}

// Every sent and every typed character is in the alignment, in its order.
void expect_whole(const std::vector<CharMiss>& pairs, const Text& typed, const Text& sent) {
    Text s, t;
    for (const CharMiss& p : pairs) {
        if (p.sent) s += p.sent;
        if (p.typed) t += p.typed;
    }
    EXPECT_EQ(s, upper_ascii(sent));
    EXPECT_EQ(t, upper_ascii(typed));
}

}  // namespace

// Copies of every kind, from a call to a lesson of minutes, near the sent text and far
// from it: the alignment is the one the whole table gives.
TEST(AlignedCopy, IsTheWholeTablesAlignmentForCopiesOfEveryLength) {
    const struct {
        const char* what;
        std::size_t length;
        int edits;        // misreads, left-outs and additions planted
        bool other_text;  // typed drawn apart from the sent text
    } cases[] = {
        {"a call with a slip", 6, 1, false},
        {"a call typed as another", 6, 0, true},
        {"a minute's lesson, a few misses", 120, 6, false},
        {"a minute's lesson, half wrong", 120, 60, false},
        {"a minute's lesson, something else typed", 120, 0, true},
        {"five minutes, many misses", 600, 90, false},
        {"ten minutes of lesson, something else typed", 1200, 0, true},
    };
    std::uint32_t seed = 7;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 4; ++round) {
            const Text sent = drawn_text(seed, c.length, u"KMURESNAPT");
            Text typed =
                c.other_text ? drawn_text(seed, c.length - c.length / 7, u"kmuresnapt") : sent;
            for (int e = 0; e < c.edits && !typed.empty(); ++e) {
                seed = seed * 1103515245u + 12345u;
                const std::size_t at = (seed >> 8) % typed.size();
                switch ((seed >> 4) % 3) {
                    case 0:
                        typed[at] = u'5';
                        break;
                    case 1:
                        typed.erase(at, 1);
                        break;
                    default:
                        typed.insert(at, 1, u'H');
                        break;
                }
            }
            EXPECT_EQ(aligned_copy(typed, sent), whole_table(typed, sent)) << round;
        }
    }
}

// Half an hour of lesson at 75 wpm, eleven thousand characters, copied well or typed
// as something else entirely: the alignment stays whole and, for the good copy, finds
// just the misses made. Its time and memory are the benchmark's to show.
TEST(AlignedCopy, HalfAnHourAtSeventyFiveWpmIsAlignedWhole) {
    std::uint32_t seed = 11;
    const Text sent = drawn_text(seed, 30 * 75 * 5, u"KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X");
    Text good = sent;
    for (std::size_t at = 100; at < good.size(); at += 1000) good[at] = u'#';
    const std::vector<CharMiss> pairs = aligned_copy(good, sent);
    expect_whole(pairs, good, sent);
    EXPECT_EQ(std::count_if(pairs.begin(), pairs.end(),
                            [](const CharMiss& p) { return p.sent != p.typed; }),
              static_cast<std::ptrdiff_t>((good.size() - 100 + 999) / 1000));
    const Text other = drawn_text(seed, sent.size() + 3000, u"ETIANMSURWDKGOHVF");
    expect_whole(aligned_copy(other, sent), other, sent);
    const Text pasted(200000, u'E');
    expect_whole(aligned_copy(pasted, u"KMKMK"), pasted, u"KMKMK");
}
