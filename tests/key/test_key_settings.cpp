// key.cfg: what is written is read back the same, and a damaged file keeps the
// defaults for what it gets wrong, with a note for each line.
#include <gtest/gtest.h>

#include "key/key_settings.h"

// The two written texts are compared because that covers whatever the writer puts out. A field the
// writer left out would be missing from both texts and go unnoticed, so the dah key, the port and
// the pileup flag are also compared directly.
TEST(KeySettings, WhatIsWrittenIsReadBack) {
    key::KeySettings s;
    s.source = key::KeySource::kSerial;
    s.dit_key = {0x41, 0};
    s.dah_key = {0x01000022, 0xffe9};
    s.port = "/dev/ttyUSB1";
    s.dit_line = key::ModemLine::kDcd;
    s.dah_line = key::ModemLine::kRi;
    s.straight_key = true;
    s.mode = key::KeyerMode::kUltimatic;
    s.pitch = 750;
    s.volume = 9;
    s.pileup = true;
    std::vector<std::string> problems;
    const key::KeySettings back = key::parse_key_settings(key::format_key_settings(s), &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(key::format_key_settings(back), key::format_key_settings(s));
    EXPECT_EQ(back.dah_key, s.dah_key);
    EXPECT_EQ(back.port, s.port);
    EXPECT_TRUE(back.pileup);
}

TEST(KeySettings, ADamagedFileKeepsTheDefaultsWhereItIsWrong) {
    struct Case {
        const char* text;
        std::size_t problems;
    };
    // The second number counts lines at fault, not files: three bad lines give 3, and a line with
    // an unknown name counts just like one with a bad value. An empty text is no problem at all.
    const Case cases[] = {
        {"", 0},
        {"mode=iambic-c\npitch=loud\n", 2},
        {"source=carrier pigeon\nvolume=99\n", 1},  // volume is held at 10, not a problem
        {"dit-key=zz/0x1\nnonsense\nfuture-setting=1\n", 3},
        {"\xff\xfe binary \x01\x02\n", 1},
        {"pileup=yes please\n", 1},
    };
    const key::KeySettings defaults;
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const key::KeySettings s = key::parse_key_settings(c.text, &problems);
        EXPECT_EQ(problems.size(), c.problems) << c.text;
        EXPECT_EQ(s.mode, defaults.mode) << c.text;
        EXPECT_EQ(s.source, defaults.source) << c.text;
        EXPECT_EQ(s.dit_key, defaults.dit_key) << c.text;
        // An upper bound rather than the default, because the row with volume=99 keeps the limit
        // of 10 and not the default volume.
        EXPECT_LE(s.volume, 10) << c.text;
        EXPECT_EQ(s.pitch, defaults.pitch) << c.text;
        EXPECT_EQ(s.pileup, defaults.pileup) << c.text;
    }
}
