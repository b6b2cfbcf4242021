// The band's settings file: what is written reads back the same, and a damaged file
// gives a band that plays, with a note of each line that was not understood.
#include <gtest/gtest.h>

#include "band/band_settings.h"

namespace {

TEST(BandSettings, WhatIsWrittenReadsBack) {
    BandSettings s;
    s.on = true;
    s.conditions.snr_db = 7.5;
    s.conditions.qsb = Qsb::fast;
    s.conditions.flutter = true;
    s.conditions.qrn_level = 2;
    s.conditions.qrm = true;
    s.conditions.level_spread_db = 12;
    s.conditions.bandwidth_hz = 250;
    s.conditions.rit_hz = -120;
    s.conditions.seed = 123456789012345ull;
    s.new_seed_each_run = false;
    std::vector<std::string> problems;
    const BandSettings back = parse_band_settings(format_band_settings(s), &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(format_band_settings(back), format_band_settings(s));
    EXPECT_EQ(back.conditions.seed, 123456789012345ull);
    EXPECT_TRUE(back.on);
}

TEST(BandSettings, ADamagedFileKeepsDefaultsAndSaysWhichLines) {
    struct Case {
        const char* text;
        std::size_t problems;
    };
    for (const Case& c : {
             Case{"", 0},
             Case{"# comment\n\n   \r\n", 0},
             Case{"band=maybe\n", 1},
             Case{"snr=loud\nqsb=Fast\nqrn=\nbandwidth=12x\n", 4},
             Case{"colour=blue\nno equals sign\n", 2},
             Case{"snr=nan\nseed=-4\n", 2},
             Case{"\xff\xfe\x00garbage=\x01\n", 1},
         }) {
        std::vector<std::string> problems;
        const BandSettings s = parse_band_settings(c.text, &problems);
        EXPECT_EQ(problems.size(), c.problems) << c.text;
        EXPECT_FALSE(s.on) << c.text;
        EXPECT_EQ(format_band_settings(s), format_band_settings(BandSettings{})) << c.text;
    }
}

TEST(BandSettings, PileUpSettingsReadBackAndStayInRange) {
    BandSettings s;
    s.callers = 6;
    s.lid_percent = 25;
    const BandSettings back = parse_band_settings(format_band_settings(s), nullptr);
    EXPECT_EQ(back.callers, 6);
    EXPECT_EQ(back.lid_percent, 25);
    struct Case {
        const char* text;
        int callers, lids;
    } cases[] = {
        {"callers=0\nlids=-5\n", 1, 0},
        {"callers=99\nlids=250\n", 8, 100},
        {"callers=many\nlids=\n", 1, 0},
        {"", 1, 0},
    };
    for (const Case& c : cases) {
        const BandSettings r = parse_band_settings(c.text, nullptr);
        EXPECT_EQ(r.callers, c.callers) << c.text;
        EXPECT_EQ(r.lid_percent, c.lids) << c.text;
    }
}

TEST(BandSettings, ValuesOutOfRangeAreHeldInside) {
    const BandSettings s = parse_band_settings(
        "band=on\r\nbandwidth=2000\r\nrit=-999\r\nqrn=7\r\nseed=new\r\n", nullptr);
    EXPECT_TRUE(s.on);
    EXPECT_EQ(s.conditions.bandwidth_hz, 600);
    EXPECT_EQ(s.conditions.rit_hz, -500);
    EXPECT_EQ(s.conditions.qrn_level, 3);
    EXPECT_TRUE(s.new_seed_each_run);
}

}  // namespace
