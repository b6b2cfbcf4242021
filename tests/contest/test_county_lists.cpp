// Choosing a contest type: the county loaders and the set-up of each contest.
#include <gtest/gtest.h>

#include <span>

#include "contest/county_lists.h"
#include "contest/fake_contest_view.h"
#include "contest/temp_folder.h"

namespace {

// n lines "<prefix>1" .. "<prefix>n", CR LF after each.
std::string numbered_lines(const std::string& prefix, int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += prefix + std::to_string(i) + "\r\n";
    return s;
}

// Gives the expected text for line i of numbered_lines with the same prefix. Lines count from 1
// and tables from 0, so item("C", 1) belongs at index 0.
Text item(const std::string& prefix, int i) {
    return text_from_utf8(prefix + std::to_string(i));
}

// Each table is a std::array of its own length, hence its own type. The span hides the length so
// that one loop can check them all. It only points into the array, so the SimulatorState must
// outlive it.
template <std::size_t N>
std::span<const Text> table(const std::array<Text, N>& a) {
    return a;
}

std::span<const Text> table_for(const SimulatorState& sim, CountyFile file) {
    switch (file) {
        case CountyFile::kTxCounties:
            return table(sim.tx_counties);
        case CountyFile::kCaCounties:
            return table(sim.ca_counties);
        case CountyFile::kTxCountyStates:
            return table(sim.tx_county_states);
        case CountyFile::kCaCountyStates:
            return table(sim.ca_county_states);
    }
    // Reached only by a value that is none of the four enumerators; the span is then empty.
    return {};
}

struct ContestCase {
    int item;
    CountyFile file;
    int file_lines;  // one more than the table takes, where the layout has one
    int pool;
    const char16_t* panel;
};

// Every parameter set gets a fresh folder, state and view, so a table filled by one case can't
// make another pass.
class CountyContest : public ::testing::TestWithParam<ContestCase> {
  protected:
    TempFolder folder;
    SimulatorState sim;
    FakeContestView view;
};

TEST_P(CountyContest, LoadsItsListAndSetsUpTheContest) {
    const ContestCase& c = GetParam();
    folder.write(county_file_name(c.file), numbered_lines("C", c.file_lines));
    CountyLists lists(sim, view, folder.path());
    view.contest = c.item;
    lists.contest_type_chosen(c.item);

    EXPECT_TRUE(view.errors.empty());
    // An ASSERT, since back() on an empty list would be undefined.
    ASSERT_EQ(view.county_list.size(), static_cast<std::size_t>(c.file_lines));
    // The list shows the whole file, even a line the table doesn't take: for kTxCounties C254 is
    // shown, while the table ends at C253.
    EXPECT_EQ(view.county_list.back(), item("C", c.file_lines));
    std::span<const Text> t = table_for(sim, c.file);
    const int count = county_file_count(c.file);
    // ASSERT stops at the first wrong entry instead of reporting up to 302 of them.
    for (int i = 0; i < count; ++i) ASSERT_EQ(t[i], item("C", i + 1)) << i;
    // Entries past the copied lines are never written.
    for (std::size_t i = count; i < t.size(); ++i) EXPECT_EQ(t[i], u"") << i;
    EXPECT_EQ(view.pool, c.pool);
    EXPECT_FALSE(view.international);
    EXPECT_EQ(view.contest_panel, c.panel);
}

// Both in-state contests expect kPoolUsa, while the other two each have a pool of their own. Panel
// texts are compared exactly, including leading and trailing spaces.
INSTANTIATE_TEST_SUITE_P(Items, CountyContest,
                         ::testing::Values(ContestCase{kTxCounty, CountyFile::kTxCounties, 254,
                                                       kPool5, u" Texas QSO Party "},
                                           ContestCase{kCaCounty, CountyFile::kCaCounties, 58,
                                                       kPool6, u" California QSO Party "},
                                           ContestCase{kTxCountyState, CountyFile::kTxCountyStates,
                                                       303, kPoolUsa, u" Texas QSO Party (in TX)"},
                                           ContestCase{kCaCountyState, CountyFile::kCaCountyStates,
                                                       108, kPoolUsa,
                                                       u" California QSO Party (in CA)"}));

// The combined counts are the counties plus 49 other states: 253 + 49 = 302 and 58 + 49 = 107.
TEST(CountyFiles, NamesAndCounts) {
    struct Case {
        CountyFile file;
        const char* name;
        int count;
    } cases[] = {
        {CountyFile::kTxCounties, "txcounty2.txt", 253},
        {CountyFile::kCaCounties, "cacounty.txt", 58},
        {CountyFile::kTxCountyStates, "txcounty2states.txt", 302},
        {CountyFile::kCaCountyStates, "CaCountystate.txt", 107},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(county_file_name(c.file), c.name);
        EXPECT_EQ(county_file_count(c.file), c.count);
    }
}

class ContestSetup : public ::testing::Test {
  protected:
    TempFolder folder;
    SimulatorState sim;
    FakeContestView view;
    // Must stay below the three members it is built from, as members are initialised in the order
    // of their declaration.
    CountyLists lists{sim, view, folder.path()};
};

TEST_F(ContestSetup, BackToRstEmptiesTheListButKeepsThePool) {
    folder.write("txcounty2.txt", numbered_lines("T", 253));
    lists.contest_type_chosen(kTxCounty);
    // Makes sure the county contest really set the pool, so that finding kPool5 again below means
    // it was kept.
    ASSERT_EQ(view.pool, kPool5);
    lists.contest_type_chosen(kRstSerial);
    EXPECT_TRUE(view.county_list.empty());
    EXPECT_TRUE(view.international);
    EXPECT_EQ(view.pool, kPool5);
    EXPECT_EQ(view.contest_panel, u" International Contest ");
    // Tables loaded for an earlier type stay filled.
    EXPECT_EQ(sim.tx_counties[252], u"T253");
}

TEST_F(ContestSetup, UserDefinedIsNotAvailableAndGoesBackToRst) {
    folder.write("cacounty.txt", numbered_lines("K", 58));
    lists.contest_type_chosen(kCaCounty);
    // Selected beforehand, so that kRstSerial below can only come from the call.
    view.contest = kUserDefined;
    lists.contest_type_chosen(kUserDefined);
    ASSERT_EQ(view.infos, std::vector<Text>{u"Not yet available"});
    // The selection is still kUserDefined while the message is shown; it goes back to RST
    // afterwards.
    EXPECT_EQ(view.contest_during_info, std::vector<int>{kUserDefined});
    EXPECT_EQ(view.contest, kRstSerial);
    EXPECT_EQ(view.contest_panel, u" International Contest ");
    EXPECT_TRUE(view.international);
    EXPECT_TRUE(view.county_list.empty());
    EXPECT_EQ(view.pool, kPool6);
}

TEST_F(ContestSetup, MissingFileReportsAndLeavesTheRestAsItWas) {
    // Everything is given a recognisable value first, so that any write after the failed load
    // shows up. Only the list is expected to change: it is emptied.
    sim.ca_counties[0] = u"OLD";
    view.county_list = {u"shown before"};
    view.pool = kPool5;
    view.international = true;
    view.contest_panel = u" Texas QSO Party ";
    lists.contest_type_chosen(kCaCounty);
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_NE(view.errors[0].find(u"cacounty.txt"), Text::npos);
    EXPECT_TRUE(view.county_list.empty());
    EXPECT_EQ(sim.ca_counties[0], u"OLD");
    EXPECT_EQ(view.pool, kPool5);
    EXPECT_TRUE(view.international);
    EXPECT_EQ(view.contest_panel, u" Texas QSO Party ");
}

TEST_F(ContestSetup, ShortFileCopiesWhatItHasAndStops) {
    // A full load first, then a file that falls short.
    folder.write("CaCountystate.txt", numbered_lines("A", 107));
    lists.contest_type_chosen(kCaCountyState);
    // Differs from what the successful load has just set, so a second set-up after the short file
    // would be noticed.
    view.pool = kPoolIntern;
    view.international = true;
    view.contest_panel = u"before";
    folder.write("CaCountystate.txt", numbered_lines("B", 40));
    lists.contest_type_chosen(kCaCountyState);

    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_NE(view.errors[0].find(u"40"), Text::npos) << text_to_utf8(view.errors[0]);
    EXPECT_EQ(view.county_list.size(), 40u);
    EXPECT_EQ(sim.ca_county_states[39], u"B40");
    // The 40 lines overwrite indexes 0 to 39 only; from index 40 on, the first load's entries
    // remain.
    EXPECT_EQ(sim.ca_county_states[40], u"A41");
    EXPECT_EQ(sim.ca_county_states[106], u"A107");
    EXPECT_EQ(view.pool, kPoolIntern);
    EXPECT_TRUE(view.international);
    EXPECT_EQ(view.contest_panel, u"before");
}

TEST_F(ContestSetup, EmptyLineInTheMiddleShiftsLaterCounties) {
    // The blank line counts as a line: 3 + 250 gives exactly the 253 needed. X1 lands at index 3,
    // and so X250 at 252.
    folder.write("txcounty2.txt", "ANDE\r\n\r\nANGE\r\n" + numbered_lines("X", 250));
    EXPECT_TRUE(lists.load(CountyFile::kTxCounties));
    EXPECT_EQ(sim.tx_counties[0], u"ANDE");
    EXPECT_EQ(sim.tx_counties[1], u"");
    EXPECT_EQ(sim.tx_counties[2], u"ANGE");
    EXPECT_EQ(sim.tx_counties[252], u"X250");
}

}  // namespace
