#include <gtest/gtest.h>

#include "contests/cty_table.h"
#include "contests/contest_fixtures.h"

namespace {

struct Lookup {
    const char* call;
    const char* prefix;  // empty: no country
    int cq;
    int itu;
};

TEST(CtyTable, CallsFindTheirCountryAndZones) {
    std::string error;
    const CtyTable t = CtyTable::parse(kSmallCty, error);
    ASSERT_TRUE(error.empty()) << error;
    const Lookup cases[] = {
        {"K1ABC", "K", 5, 8},       // the country's own zones
        {"W6XYZ", "K", 3, 6},       // a prefix with zones of its own
        {"W7AB", "K", 4, 7},
        {"W1AW", "K", 5, 8},        // an exact call with its own zones
        {"N2NL/MM", "K", 7, 8},     // exact, slash and all
        {"VE7AA", "VE", 3, 2},      // the longest prefix wins over "VE"
        {"VE3AA", "VE", 5, 9},
        {"dl1aa", "DL", 14, 28},    // any case
        {"JA1ZZZ", "JA", 25, 45},   // the "*" of the primary prefix and the extras dropped
        {"DL/K1ABC", "DL", 14, 28}, // a portable prefix names the place
        {"K1ABC/P", "K", 5, 8},     // an operating suffix does not
        {"K1ABC/4", "K", 5, 8},
        {"ZZ9ZZ", "", 0, 0},        // no country
        {"", "", 0, 0},
    };
    for (const Lookup& c : cases) {
        SCOPED_TRACE(c.call);
        const CtyMatch m = t.lookup(c.call);
        if (!*c.prefix) {
            EXPECT_FALSE(m);
            continue;
        }
        ASSERT_TRUE(m);
        EXPECT_EQ(m.country->prefix, c.prefix);
        EXPECT_EQ(m.cq_zone, c.cq);
        EXPECT_EQ(m.itu_zone, c.itu);
    }
}

TEST(CtyTable, BrokenEntriesAreSkippedAndAnEmptyFileIsAnError) {
    std::string error;
    const CtyTable t = CtyTable::parse(
        "Nowhere: xx: 12: EU: 0: 0: 0: NW:\n    NW;\n"
        "Somewhere: 14: 28: EU: 0: 0: 0: SW:\n    SW,S(99),S[x],T(14;\n",
        error);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(t.countries().size(), 1u);
    EXPECT_EQ(t.skipped_entries(), 4u);  // the unreadable country, S(99), S[x] and T(14
    EXPECT_TRUE(t.lookup("SW1A"));
    EXPECT_FALSE(t.lookup("NW1A"));

    CtyTable::parse("", error);
    EXPECT_EQ(error, "holds no country");
    error.clear();
    CtyTable::parse("# nothing\n;\nnot a country;", error);
    EXPECT_FALSE(error.empty());
}

TEST(CtyTable, TheInstalledFileReads) {
    std::string error;
    const CtyTable t = CtyTable::load(std::string(kHamradioFilesFolder) + "/cty.dat", error);
    if (!error.empty()) GTEST_SKIP() << "hamradio-files is not installed: " << error;
    EXPECT_GT(t.countries().size(), 300u);
    EXPECT_EQ(t.skipped_entries(), 0u);
    EXPECT_EQ(t.lookup("W1AW").country->prefix, "K");
    EXPECT_EQ(t.lookup("W6AA").cq_zone, 3);
    EXPECT_EQ(t.lookup("DL1AA").cq_zone, 14);
}

}  // namespace
