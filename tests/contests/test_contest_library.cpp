/*
 * Writes definitions and the files they name into temporary folders, loads them, and checks that
 * each gives either usable rules or a problem that tells the user what to mend. Several folders at
 * once go through load_contest_library, which gathers the contests and the skipped files; a single
 * file goes through load_contest. The data files must be written before the load, because a
 * definition's list and call history files are opened then. One test goes on to draw a call and
 * stations from the loaded rules.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "contest/temp_folder.h"
#include "contests/contest_fixtures.h"
#include "contests/contest_library.h"

namespace {

// A definition that loads as it stands; the "%" keeps the place of the title, so no other "%" may
// come before it.
const std::string kGood =
    "title = \"%\"\nexchange = [\"nr\"]\n[fields.nr]\nkind = \"serial\"\nsource = \"serial\"\n"
    "[operator]\nexchange = [\"nr\"]\n";

// The title goes between TOML quotes unescaped, so it must hold no quote or backslash.
std::string titled(const std::string& title) {
    std::string s = kGood;
    s.replace(s.find('%'), 1, title);
    return s;
}

// The text file and the folder that does not exist must leave no trace: neither a contest nor a
// skipped entry.
TEST(ContestLibrary, LoadsTheGoodAndNamesTheBrokenWithTheirLines) {
    TempFolder shipped, user;
    shipped.write("alpha.toml", titled("Alpha"));
    shipped.write("beta.toml", titled("Beta"));
    shipped.write("notes.txt", "not a definition");
    user.write("beta.toml", titled("My Beta"));  // the user's takes the shipped one's place
    // The unknown kind stands on the fourth line of this text, hence the ":4:" in the message
    // expected below.
    user.write("gamma.toml", "title = \"Gamma\"\nexchange = [\"nr\"]\n[fields.nr]\nkind = \"wattage\"\n");
    const ContestLibrary lib =
        load_contest_library({shipped.path(), user.path(), shipped.path() + "/none"}, {shipped.path()},
                             small_reference_data());
    // Four definitions give two contests: beta counts once and gamma is skipped. The size is
    // asserted because the next lines index the list.
    ASSERT_EQ(lib.contests.size(), 2u);
    EXPECT_EQ(lib.contests[0]->definition().title, "Alpha");
    EXPECT_EQ(lib.contests[1]->definition().title, "My Beta");
    // A contest is found by its file name without the extension, not by its title, which is "My
    // Beta" here.
    EXPECT_EQ(lib.find("beta"), lib.contests[1].get());
    EXPECT_EQ(lib.find("gamma"), nullptr);
    ASSERT_EQ(lib.skipped.size(), 1u);
    EXPECT_EQ(lib.skipped[0].message(),
              user.file("gamma.toml") + ":4: unknown field kind \"wattage\" (one of report, serial, "
                                        "cq_zone, itu_zone, state, section, name, member, power, "
                                        "precedence, check, class, park, call, county, text)");
}

TEST(ContestLibrary, TheFilesADefinitionNamesAreCheckedWhenItLoads) {
    TempFolder folder;
    const std::string history_field =
        "title = \"H\"\nexchange = [\"name\"]\ncall_history = \"%\"\n"  // line 3
        "[fields.name]\nkind = \"name\"\nsource = \"history\"\ncolumn = \"Name\"\nfallback = [\"OP\"]\n"
        "[operator]\nexchange = [\"name\"]\n";
    const auto with_history = [&](const std::string& file) {
        std::string s = history_field;
        s.replace(s.find('%'), 1, file);
        return s;
    };
    folder.write("empty.txt", "");
    folder.write("noorder.txt", "K1ABC,BOB\n");
    folder.write("noname.txt", "!!Order!!,Call,Exch1\nK1ABC,5\n");
    folder.write("good.txt", "!!Order!!,Call,Name\nK1ABC,Bob\n");
    folder.write("list.txt", "ALPHA\n\nBRAVO\n");
    struct Case {
        std::string text;
        std::string problem;  // empty: it loads
    };
    const Case cases[] = {
        {with_history("missing.txt"), ":3: call history file \"" + folder.file("missing.txt") + "\": No such file or directory"},
        {with_history("empty.txt"), ":3: call history file \"" + folder.file("empty.txt") +
                                        "\": is empty: no \"!!Order!!\" line and no call"},
        {with_history("noorder.txt"), ":3: call history file \"" + folder.file("noorder.txt") +
                                          "\", line 1: the first line that is not a comment must be the \"!!Order!!\" line"},
        {with_history("noname.txt"), ":4: the call history file has no column \"NAME\""},
        {with_history("good.txt"), ""},
        {"title = \"L\"\nexchange = [\"w\"]\n[fields.w]\nkind = \"text\"\nsource = \"list\"\n"
         "list_file = \"gone.txt\"\n[operator]\nexchange = [\"w\"]\n",
         ":3: list file: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = folder.write("def.toml", c.text);
        const ContestLoad load = load_contest(path, {folder.path()}, small_reference_data());
        if (c.problem.empty()) {
            ASSERT_TRUE(load.rules) << load.problem.message();
            continue;
        }
        EXPECT_FALSE(load.rules);
        // Only the start of the message is compared, as the list case gives no more than that. A
        // message that is too short fails the comparison, since substr stops at its end.
        EXPECT_EQ(load.problem.message().substr(0, path.size() + c.problem.size()), path + c.problem);
    }
    // A list file of the data folder gives the values, blank lines left out.
    const std::string path = folder.write(
        "list.toml", "title = \"L\"\nexchange = [\"w\"]\n[fields.w]\nkind = \"text\"\nsource = \"list\"\n"
                     "list_file = \"list.txt\"\n[operator]\nexchange = [\"w\"]\n");
    const ContestLoad load = load_contest(path, {folder.path()}, small_reference_data());
    ASSERT_TRUE(load.rules) << load.problem.message();
    EXPECT_EQ(load.rules->definition().field("w")->values, (std::vector<std::string>{"ALPHA", "BRAVO"}));
}

// The form with the number serves only stations whose Exch1 is filled: K1ABC has 123, while W6XYZ
// has an empty cell and sends the name and location. DL1AA has no row, so its name is the fallback
// "OP". Column names match in any case, and names are sent in capitals.
TEST(ContestLibrary, NamesFromTheCallHistoryFile) {
    TempFolder folder;
    folder.write("cwt.txt", "!!Order!!,Call,Name,Exch1\nK1ABC,Bob,123\nW6XYZ,Ann,\n");
    const std::string path = folder.write(
        "cwt.toml",
        "title = \"C\"\nexchange = [\"name\", \"loc\"]\ncall_history = \"cwt.txt\"\n"
        "[calls]\nsource = \"history\"\n"
        "[fields.name]\nkind = \"name\"\nsource = \"history\"\ncolumn = \"name\"\nfallback = [\"OP\"]\n"
        "[fields.nr]\nkind = \"member\"\nsource = \"history\"\ncolumn = \"exch1\"\nfallback = [\"1\"]\n"
        "[fields.loc]\nkind = \"state\"\nsource = \"district\"\nfit_share = 1\n"
        "[[forms]]\nfrom = \"history:exch1\"\nexchange = [\"name\", \"nr\"]\n"
        "[operator]\nexchange = [\"name\", \"nr\"]\n");
    // No data folder is given, so cwt.txt has to be found beside the definition.
    const ContestLoad load = load_contest(path, {}, small_reference_data());
    ASSERT_TRUE(load.rules) << load.problem.message();
    // Every draw is 0, which picks the first call of the file; "NOPE" would show that the history
    // had not been used.
    class First final : public RandomSource {
        std::uint32_t random_below(std::uint32_t) override { return 0; }
    } first;
    EXPECT_EQ(load.rules->draw_call(first, [] { return std::string("NOPE"); }), "K1ABC");
    EXPECT_EQ(load.rules->draw_station(first, "K1ABC", "1").sent, "BOB 123");  // a member
    EXPECT_EQ(load.rules->draw_station(first, "W6XYZ", "1").sent, "ANN CA");   // not one
    EXPECT_EQ(load.rules->draw_station(first, "DL1AA", "1").sent, "OP DX");    // not in the file
}

TEST(ContestLibrary, ADefinitionOverTheLimitIsRefused) {
    TempFolder folder;
    // The padding is a TOML comment after a definition that is good in itself, so its size is the
    // one reason left to refuse it.
    const std::string path = folder.write("big.toml", titled("Big") + "# " + std::string(kMostDefinitionBytes, 'x') + "\n");
    const ContestLoad load = load_contest(path, {}, small_reference_data());
    EXPECT_FALSE(load.rules);
    EXPECT_NE(load.problem.message().find("too big"), std::string::npos) << load.problem.message();
}

}  // namespace
