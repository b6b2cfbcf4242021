// Text files that used to be misread: UTF-16 saved without a byte-order mark, files
// too large to read at once, and files that open but cannot be read.
#include <gtest/gtest.h>

#include <cstring>

#include "contest/temp_folder.h"
#include "readers/text_file.h"

namespace {

// The text as UTF-16 without a mark, in either byte order.
std::string utf16(std::u16string_view text, bool big_endian) {
    std::string bytes;
    for (char16_t c : text) {
        const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        bytes += big_endian ? hi : lo;
        bytes += big_endian ? lo : hi;
    }
    return bytes;
}

TEST(Utf16WithoutMark, IsRecognisedInBothByteOrders) {
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<Text> lines;
    } cases[] = {
        {"county list", u"ANDE\r\nANDR\r\nBAIL\r\n", {u"ANDE", u"ANDR", u"BAIL"}},
        {"one letter", u"A", {u"A"}},
        {"Latin-1 letters", u"M\u00FCN\n\u00C9T\u00C9\n", {u"M\u00FCN", u"\u00C9T\u00C9"}},
        // A character beyond Latin-1 does not hide what the rest shows.
        {"a euro sign among letters", u"PRICE 5 \u20AC TODAY\r\n", {u"PRICE 5 \u20AC TODAY"}},
        {"settings", u"QX0DAH\r\n20\r\n700\r\n", {u"QX0DAH", u"20", u"700"}},
    };
    for (const auto& c : cases) {
        for (bool big_endian : {false, true}) {
            EXPECT_EQ(split_text_lines(decode_text_bytes(utf16(c.text, big_endian))), c.lines)
                << c.what << (big_endian ? ", big-endian" : ", little-endian");
        }
    }
}

TEST(Utf16WithoutMark, EightBitTextStaysEightBit) {
    struct Case {
        const char* what;
        std::string bytes;
        Text text;
    } cases[] = {
        {"ASCII", "ANDE\r\n", u"ANDE\r\n"},
        {"two letters", "AB", u"AB"},
        {"one zero byte in a line", std::string("A\0BCDEFGH", 9), Text(u"A\0BCDEFGH", 9)},
        {"Windows-1252", "M\xFCN", u"M\u00FCN"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_text_bytes(c.bytes), c.text) << c.what;
}

TEST(ReadTextLines, RefusesAFileOverTheLimitNamingFileAndLimit) {
    TempFolder folder;
    const std::string at_limit =
        folder.write("at.txt", std::string(kMostTextBytes - 2, 'A') + "\r\n");
    const TextLines whole = read_text_lines(at_limit);
    ASSERT_TRUE(whole.ok()) << whole.error;
    ASSERT_EQ(whole.lines.size(), 1u);
    EXPECT_EQ(whole.lines[0].size(), kMostTextBytes - 2);

    const std::string over = folder.write("big.txt", std::string(kMostTextBytes + 1, 'A'));
    const TextLines refused = read_text_lines(over);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.lines.empty());
    EXPECT_NE(refused.error.find(over), std::string::npos) << refused.error;
    EXPECT_NE(refused.error.find("more than 2 MB"), std::string::npos) << refused.error;

    // A limit of the caller's own, and a file whose size is not known beforehand.
    const TextLines small = read_text_lines(folder.write("s.txt", "12345"), 4);
    EXPECT_NE(small.error.find("more than 1 KB"), std::string::npos) << small.error;
    const TextLines endless = read_text_lines("/dev/zero", 1000);
    EXPECT_FALSE(endless.ok());
    EXPECT_NE(endless.error.find("/dev/zero"), std::string::npos) << endless.error;
}

// The file opens, then the reading fails: the system's reason is given.
TEST(ReadTextLines, ReadErrorGivesTheSystemsReason) {
    const TextLines got = read_text_lines("/proc/self/mem");
    ASSERT_FALSE(got.ok());
    EXPECT_NE(got.error.find("\"/proc/self/mem\""), std::string::npos) << got.error;
    EXPECT_NE(got.error.find(std::strerror(EIO)), std::string::npos) << got.error;
}

}  // namespace
