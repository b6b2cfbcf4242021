// The county files shipped beside the program, read by the program's own loaders:
// every line the tables take is an item a station can send, in the places the
// exchanges expect (counties first, then the other states).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>

#include "contest/county_lists.h"
#include "contest/fake_contest_view.h"

namespace {

bool abbreviation(const Text& item, std::size_t min_length, std::size_t max_length) {
    return item.size() >= min_length && item.size() <= max_length &&
           std::all_of(item.begin(), item.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; });
}

struct ShippedCase {
    CountyFile file;
    std::size_t lines_shown;
    std::size_t counties;  // in-state items first
    std::size_t states;    // then the other states
    const char16_t* own_state;
};

TEST(ShippedCountyFiles, LoadIntoTheTablesInTheirLayout) {
    const ShippedCase cases[] = {
        {CountyFile::kTxCounties, 254, 253, 0, u"TX"},
        {CountyFile::kCaCounties, 58, 58, 0, u"CA"},
        {CountyFile::kTxCountyStates, 303, 253, 49, u"TX"},
        {CountyFile::kCaCountyStates, 107, 58, 49, u"CA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(county_file_name(c.file));
        SimulatorState sim;
        FakeContestView view;
        CountyLists lists(sim, view, DW_RUN_DIR);
        ASSERT_TRUE(lists.load(c.file));
        EXPECT_TRUE(view.errors.empty());
        EXPECT_EQ(view.county_list.size(), c.lines_shown);

        const std::span<const Text> shown(view.county_list);
        std::set<Text> counties(shown.begin(), shown.begin() + c.counties);
        EXPECT_EQ(counties.size(), c.counties);
        for (const Text& county : counties)
            EXPECT_TRUE(abbreviation(county, 3, 4)) << text_to_utf8(county);

        std::set<Text> states(shown.begin() + c.counties, shown.begin() + c.counties + c.states);
        EXPECT_EQ(states.size(), c.states);
        EXPECT_EQ(states.count(c.own_state), 0u);
        for (const Text& state : states)
            EXPECT_TRUE(abbreviation(state, 2, 2)) << text_to_utf8(state);
    }
}

TEST(ShippedCountyFiles, TheTablesAgreeAndTexasKeepsOneCountyOutside) {
    SimulatorState sim;
    FakeContestView view;
    CountyLists lists(sim, view, DW_RUN_DIR);
    ASSERT_TRUE(lists.load(CountyFile::kTxCounties));
    const std::vector<Text> tx_file = view.county_list;
    ASSERT_TRUE(lists.load(CountyFile::kTxCountyStates));
    const std::vector<Text> tx_states_file = view.county_list;
    ASSERT_TRUE(lists.load(CountyFile::kCaCounties));
    ASSERT_TRUE(lists.load(CountyFile::kCaCountyStates));

    // Both exchanges of a state hear the same counties in the same places.
    EXPECT_TRUE(
        std::equal(sim.tx_counties.begin(), sim.tx_counties.end(), sim.tx_county_states.begin()));
    EXPECT_TRUE(
        std::equal(sim.ca_counties.begin(), sim.ca_counties.end(), sim.ca_county_states.begin()));
    // The place past the copied lines is never filled, so never drawn.
    EXPECT_TRUE(sim.tx_county_states.back().empty());
    EXPECT_TRUE(sim.ca_county_states.back().empty());

    // The 254th Texas county is shown in both lists but no station sends it.
    ASSERT_EQ(tx_file.size(), 254u);
    ASSERT_EQ(tx_states_file.size(), 303u);
    const Text outside = tx_file.back();
    EXPECT_EQ(tx_states_file.back(), outside);
    EXPECT_EQ(std::count(sim.tx_counties.begin(), sim.tx_counties.end(), outside), 0);
    EXPECT_EQ(std::count(sim.tx_county_states.begin(), sim.tx_county_states.end(), outside), 0);
}

}  // namespace
