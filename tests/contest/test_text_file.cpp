// Text files as lines: encodings, line ends and the errors a user can cause.
#include <gtest/gtest.h>

#include "contest/temp_folder.h"
#include "readers/text_file.h"

namespace {

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. The bytes are a std::string because some cases contain zero bytes.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::vector<Text> lines;
};

class DecodeLines : public ::testing::TestWithParam<DecodeCase> {};

// A break ends a line and does not open another: "A\nB\n" gives two lines, a lone break gives one
// empty line, and an empty file gives none.
TEST_P(DecodeLines, GivesTheLinesVerbatim) {
    const DecodeCase& c = GetParam();
    TempFolder folder;
    TextLines got = read_text_lines(folder.write("f.txt", c.bytes));
    ASSERT_TRUE(got.ok()) << got.error;
    EXPECT_EQ(got.lines, c.lines);
}

// The practice box reads a file as one text: the same lines, joined.
TEST_P(DecodeLines, ReadAsOneTextGivesTheSameLinesJoined) {
    const DecodeCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.write("f.txt", c.bytes);
    for (std::u16string_view between : {u"\n", u"\r\n"}) {
        // The expected text is joined from the expected lines, so a break at the end of the file
        // leaves no trace: CrLf and NoBreakAtEnd must read the same.
        const JoinedText got = read_joined_text(path, between);
        ASSERT_TRUE(got.ok()) << got.error;
        EXPECT_EQ(got.text, join_lines(c.lines, between));
    }
}

// The UTF-16 cases pass their length, since a literal would otherwise end at its first zero byte:
// 10 is the two-byte mark plus four units. The literal after the UTF-8 mark is split because the
// hex escape would swallow the A that follows it.
INSTANTIATE_TEST_SUITE_P(
    Files, DecodeLines,
    ::testing::Values(
        DecodeCase{"Empty", "", {}}, DecodeCase{"CrLf", "ANDE\r\nANDR\r\n", {u"ANDE", u"ANDR"}},
        DecodeCase{"NoBreakAtEnd", "ANDE\r\nANDR", {u"ANDE", u"ANDR"}},
        DecodeCase{"LoneLf", "A\nB\n", {u"A", u"B"}}, DecodeCase{"LoneCr", "A\rB\r", {u"A", u"B"}},
        DecodeCase{"MixedBreaks", "A\r\nB\nC\rD", {u"A", u"B", u"C", u"D"}},
        DecodeCase{"EmptyLineInMiddle", "A\r\n\r\nB\r\n", {u"A", u"", u"B"}},
        DecodeCase{"OnlyABreak", "\r\n", {u""}},
        DecodeCase{"BlanksKept", " A \r\n\tB\r\n", {u" A ", u"\tB"}},
        DecodeCase{"Utf8Bom",
                   "\xEF\xBB\xBF"
                   "ALA\r\nM\xC3\xBCN\r\n",
                   {u"ALA", u"M\u00FCN"}},
        DecodeCase{"Utf8NoBom", "M\xC3\xBCN\n", {u"M\u00FCN"}},
        DecodeCase{"Utf16Le",
                   std::string("\xFF\xFE"
                               "A\0\r\0\n\0\xFC\0",
                               10),
                   {u"A", u"\u00FC"}},
        DecodeCase{"Utf16Be", std::string("\xFE\xFF\0A\0\r\0\n\x20\xAC", 10), {u"A", u"\u20AC"}},
        DecodeCase{"Utf16OddByte",
                   std::string("\xFF\xFE"
                               "A\0B",
                               5),
                   {u"A\uFFFD"}},
        // Not valid UTF-8: the older 8-bit code page.
        DecodeCase{"Cp1252", "M\xFCN\r\n\x80\x93x\x94\r\n", {u"M\u00FCN", u"\u20AC\u201Cx\u201D"}},
        DecodeCase{"Cp1252Unassigned", "\x81\x8D", {u"\u0081\u008D"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The accepted rows cover characters of one to four bytes. The verdict matters because text that
// fails it is read in the 8-bit code page instead.
TEST(Utf8Validity, RejectsWhatIsNotUtf8) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"\xC3\xBC", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC3", false},              // cut short
        {"\xE2\x82", false},          // cut short
        {"\xC0\xAF", false},          // overlong
        {"\xE0\x80\xAF", false},      // overlong
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xFC", false},
        {"a\x80z", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(ReadTextLines, MissingFileSaysWhichFile) {
    TempFolder folder;
    TextLines got = read_text_lines(folder.file("nowhere.txt"));
    EXPECT_FALSE(got.ok());
    EXPECT_NE(got.error.find("nowhere.txt"), std::string::npos) << got.error;
    EXPECT_TRUE(got.lines.empty());
}

// On Linux a folder can be opened for reading and fail only at the first read, so a check of the
// opening alone would not catch it.
TEST(ReadTextLines, FolderInsteadOfFileIsAnError) {
    TempFolder folder;
    TextLines got = read_text_lines(folder.path());
    EXPECT_FALSE(got.ok());
    EXPECT_NE(got.error.find(folder.path()), std::string::npos) << got.error;
}

// Read as one text, a file that cannot be read gives the message it gives read as
// lines, and no text.
TEST(ReadJoinedText, FailsAsReadingLinesDoes) {
    TempFolder folder;
    const std::string big = folder.write("big.txt", std::string(100, 'A'));
    struct Case {
        const char* name;
        std::string path;
        std::size_t most_bytes;
    } cases[] = {{"missing", folder.file("nowhere.txt"), kMostTextBytes},
                 {"folder", folder.path(), kMostTextBytes},
                 {"over the limit", big, 99}};
    // Both readers get the same limit, as the message can depend on it. The big file has 100
    // bytes, one more than its row allows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JoinedText got = read_joined_text(c.path, u"\n", c.most_bytes);
        EXPECT_FALSE(got.ok());
        EXPECT_EQ(got.error, read_text_lines(c.path, c.most_bytes).error);
        EXPECT_TRUE(got.text.empty());
    }
    // The limit itself is still allowed: 100 bytes pass at a limit of 100.
    EXPECT_TRUE(read_joined_text(big, u"\n", 100).ok());
}

}  // namespace
