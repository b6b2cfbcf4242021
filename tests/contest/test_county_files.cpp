// County lists as users save them: UTF-16 without a byte-order mark is read as
// its items, and a file far larger than any county list is refused with its name
// and the limit instead of being read and shown whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "contest/county_lists.h"
#include "contest/fake_contest_view.h"
#include "contest/temp_folder.h"

namespace {

std::string utf16(const std::string& ascii, bool big_endian) {
    std::string out;
    for (char c : ascii) {
        out += big_endian ? '\0' : c;
        out += big_endian ? c : '\0';
    }
    return out;
}

std::string items(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "C" + std::to_string(i) + "\r\n";
    return s;
}

TEST(CountyFiles, Utf16WithoutMarkGivesTheItems) {
    for (bool big_endian : {false, true}) {
        TempFolder folder;
        SimulatorState sim;
        FakeContestView view;
        folder.write(county_file_name(CountyFile::kCaCounties), utf16(items(58), big_endian));
        CountyLists lists(sim, view, folder.path());
        lists.contest_type_chosen(kCaCounty);
        EXPECT_TRUE(view.errors.empty()) << big_endian;
        ASSERT_EQ(view.county_list.size(), 58u) << big_endian;
        EXPECT_EQ(view.county_list[0], u"C1");
        EXPECT_EQ(sim.ca_counties[57], u"C58");
    }
}

TEST(CountyFiles, AFileOverTheLimitIsRefusedWithItsNameAndTheLimit) {
    TempFolder folder;
    SimulatorState sim;
    FakeContestView view;
    const std::string path = folder.write(county_file_name(CountyFile::kTxCounties), items(253));
    std::filesystem::resize_file(path, 100u * 1024 * 1024);  // sparse: nothing is written
    CountyLists lists(sim, view, folder.path());
    lists.contest_type_chosen(kTxCounty);
    ASSERT_EQ(view.errors.size(), 1u);
    const std::string error = text_to_utf8(view.errors[0]);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("100 MB"), std::string::npos) << error;
    EXPECT_NE(error.find("more than 2 MB"), std::string::npos) << error;
    EXPECT_TRUE(view.county_list.empty());
    EXPECT_TRUE(sim.tx_counties[0].empty()) << "nothing of the file was taken";
}

}  // namespace
