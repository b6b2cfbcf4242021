// Data files looked up in several folders in turn: the program's folder, the
// install's data folder, the working folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "contest/county_lists.h"
#include "contest/fake_contest_view.h"
#include "contest/temp_folder.h"
#include "readers/data_files.h"

namespace {

std::string lines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "C" + std::to_string(i) + "\r\n";
    return s;
}

// Runs the working folder somewhere else for a while.
class InFolder {
  public:
    explicit InFolder(const std::string& path) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~InFolder() { std::filesystem::current_path(before_); }

  private:
    std::filesystem::path before_;
};

TEST(DataFiles, TheFirstFolderThatHasTheFileWins) {
    TempFolder program, installed, working;
    program.write("only_beside.txt", "p");
    program.write("both.txt", "p");
    installed.write("both.txt", "i");
    installed.write("only_installed.txt", "i");
    working.write("only_working.txt", "w");
    std::filesystem::create_directory(installed.file("MorseFiles"));
    const DataFolders folders = {program.path(), installed.path(), ""};
    InFolder here(working.path());
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"both.txt", program.file("both.txt")},
        {"only_beside.txt", program.file("only_beside.txt")},
        {"only_installed.txt", installed.file("only_installed.txt")},
        {"only_working.txt", "only_working.txt"},
        // Nowhere: the path in the last folder, whose opening then gives the reason.
        {"nowhere.txt", "nowhere.txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find_data_file(folders, c.name), c.path) << c.name;
        EXPECT_EQ(data_file_exists(folders, c.name), c.path != "nowhere.txt") << c.name;
    }
    EXPECT_EQ(find_data_file({}, "x.txt"), "x.txt");
    EXPECT_EQ(find_data_folder(folders, "MorseFiles"), installed.file("MorseFiles"));
    EXPECT_EQ(find_data_folder(folders, "both.txt"), "");  // a file is no folder
    EXPECT_EQ(find_data_folder(folders, "Missing"), "");
    EXPECT_EQ(folders_tried(folders), program.path() + "; " + installed.path() + "; " +
                                          std::filesystem::current_path().string());
}

// A county contest chosen in an installed program: the list comes from the data
// folder, whatever the working folder; a list found nowhere names every folder tried.
TEST(DataFiles, CountyListsLookInEveryFolder) {
    TempFolder program, installed, working;
    installed.write("cacounty.txt", lines(58));
    InFolder here(working.path());
    SimulatorState sim;
    FakeContestView view;
    CountyLists lists(sim, view, DataFolders{program.path(), installed.path(), ""});
    EXPECT_TRUE(lists.load(CountyFile::kCaCounties));
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(sim.ca_counties[57], u"C58");

    EXPECT_FALSE(lists.load(CountyFile::kTxCounties));
    ASSERT_EQ(view.errors.size(), 1u);
    const std::string error = text_to_utf8(view.errors[0]);
    for (const std::string& part :
         {std::string("txcounty2.txt"), program.path(), installed.path(), working.path()})
        EXPECT_NE(error.find(part), std::string::npos) << part << " in " << error;

    // A short list in the working folder is still reported as short, not as missing.
    working.write("txcounty2.txt", lines(10));
    view.errors.clear();
    EXPECT_FALSE(lists.load(CountyFile::kTxCounties));
    ASSERT_EQ(view.errors.size(), 1u);
    EXPECT_NE(view.errors[0].find(u"has only 10 lines"), Text::npos);
}

}  // namespace
