/*
 * Feeds short texts to the parsers of two kinds of call list, a plain one and a history with named
 * columns. Both report a problem through an error text in their result, which the tests read next
 * to the parsed data. The last test goes through a real file, to reach the size limit and the
 * missing file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "contest/temp_folder.h"
#include "contests/call_lists.h"

namespace {

// Calls are trimmed and put in upper case; "NOTACALL" and "W1" are dropped without an error.
TEST(ScpList, TakesOneCallALineAndSkipsCommentsAndJunk) {
    const ScpList list = parse_scp("#\n# Release\n#\nK1ABC\r\n dl1aa \n\nNOTACALL\nW1\n");
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list.calls, (std::vector<std::string>{"K1ABC", "DL1AA"}));
    EXPECT_EQ(parse_scp("# only comments\n").error, "holds no call");
}

// The order marker is not a column itself, so Call is column 0 and Name 1. For a repeated call the
// first row wins.
TEST(CallHistory, ReadsColumnsByTheOrderLine) {
    const CallHistory h = parse_call_history(
        "# CWT members\n!!Order!!,Call,Name,Exch1,\nK1ABC,Bob,123,\nDL1AA,Hans,\n, ,\nk1abc,Again,9\n");
    ASSERT_TRUE(h.ok()) << h.error;
    EXPECT_EQ(h.columns, (std::vector<std::string>{"CALL", "NAME", "EXCH1"}));
    ASSERT_EQ(h.rows.size(), 2u);  // the empty line and the second K1ABC are left out
    EXPECT_EQ(h.column("exch1"), 2);
    EXPECT_EQ(h.column("Power"), -1);
    ASSERT_NE(h.row_of("k1abc"), nullptr);
    EXPECT_EQ((*h.row_of("K1ABC"))[1], "BOB");
    EXPECT_EQ((*h.row_of("DL1AA"))[2], "");  // a short line leaves the last cells empty
    EXPECT_EQ(h.row_of("W1AW"), nullptr);
}

TEST(CallHistory, RefusesFilesNotInTheFormat) {
    struct Case {
        const char* text;
        const char* error;
        // A line of 0 means the problem belongs to no single line.
        std::size_t line;
    };
    const Case cases[] = {
        {"", "is empty: no \"!!Order!!\" line and no call", 0},
        {"# a comment only\n", "is empty: no \"!!Order!!\" line and no call", 0},
        {"K1ABC,BOB\n", "the first line that is not a comment must be the \"!!Order!!\" line", 1},
        {"#\n!!Order!!,Name,Exch1\nBOB,1\n", "the \"!!Order!!\" line names no \"Call\" column", 2},
        {"!!Order!!,Call,Name\n", "holds no call after its \"!!Order!!\" line", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CallHistory h = parse_call_history(c.text);
        EXPECT_EQ(h.error, c.error);
        EXPECT_EQ(h.line, c.line);
    }
}

TEST(CallHistory, AFileOverTheLimitIsRefusedUnread) {
    TempFolder folder;
    const std::string path = folder.write("big.txt", "!!Order!!,Call\nK1ABC\n");
    // Resizing extends the small file past the limit without the test having to build 64 MB of
    // text.
    std::filesystem::resize_file(path, kMostCallHistoryBytes + 1);
    const CallHistory h = load_call_history(path);
    EXPECT_NE(h.error.find("too big"), std::string::npos) << h.error;
    EXPECT_NE(h.error.find("64 MB"), std::string::npos) << h.error;
    EXPECT_NE(load_call_history(folder.file("missing.txt")).error, "");
}

}  // namespace
