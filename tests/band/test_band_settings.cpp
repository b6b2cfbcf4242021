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

// The callers' speed range, the CQ text and the loggers' keys: what is written reads
// back; a value the program cannot use keeps the default (or is held inside), and a
// CQ text never breaks the file into lines of its own.
TEST(BandSettings, CallerSpeedsCqTextAndKeysReadBack) {
    BandSettings s;
    s.caller_speeds = {-6, 2};
    s.cq_text = "CQ <call> TEST";
    s.logger_keys = true;
    std::vector<std::string> problems;
    const BandSettings back = parse_band_settings(format_band_settings(s), &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(back.caller_speeds.slowest, -6);
    EXPECT_EQ(back.caller_speeds.fastest, 2);
    EXPECT_EQ(back.cq_text, "CQ <call> TEST");
    EXPECT_TRUE(back.logger_keys);

    struct Case {
        const char* name;
        const char* text;
        int slowest, fastest;
        const char* cq;
        bool keys;
        std::size_t problems;
    } cases[] = {
        {"none given", "", -3, 5, "CQ TEST <call>", false, 0},
        {"a CQ with = and # in it", "cq = CQ = # TEST <call>  \n", -3, 5, "CQ = # TEST <call>", false, 0},
        {"an empty CQ", "cq=\n", -3, 5, "CQ TEST <call>", false, 1},
        {"past the limit", "callers_slowest=-99\ncallers_fastest=99\n", -20, 20, "CQ TEST <call>",
         false, 0},
        {"the wrong way round", "callers_slowest=4\ncallers_fastest=-1\n", -1, 4,
         "CQ TEST <call>", false, 0},
        {"not numbers, not a switch", "callers_slowest=slow\ncallers_fastest=\nlogger_keys=F1\n",
         -3, 5, "CQ TEST <call>", false, 3},
        {"keys on", "logger_keys=yes\n", -3, 5, "CQ TEST <call>", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> found;
        const BandSettings r = parse_band_settings(c.text, &found);
        EXPECT_EQ(found.size(), c.problems);
        EXPECT_EQ(r.caller_speeds.slowest, c.slowest);
        EXPECT_EQ(r.caller_speeds.fastest, c.fastest);
        EXPECT_EQ(r.cq_text, c.cq);
        EXPECT_EQ(r.logger_keys, c.keys);
    }

    // A line break or tab put in the text in the program stays one line in the file.
    s.cq_text = "CQ\nsnr=60\tTEST";
    const std::string written = format_band_settings(s);
    EXPECT_NE(written.find("\ncq=CQ snr=60 TEST\n"), std::string::npos) << written;
    EXPECT_EQ(parse_band_settings(written, nullptr).conditions.snr_db, BandSettings{}.conditions.snr_db);
    s.cq_text = " \r\n ";
    EXPECT_EQ(parse_band_settings(format_band_settings(s), nullptr).cq_text, "CQ TEST <call>");
}

TEST(BandSettings, TheAgcChoiceReadsBack) {
    struct Case {
        const char* text;
        AgcMode agc;
        std::size_t problems;
    } cases[] = {
        {"", AgcMode::fast, 0},
        {"agc=slow\n", AgcMode::slow, 0},
        {"agc=off\n", AgcMode::off, 0},
        {"agc=Slow\n", AgcMode::fast, 1},
        {"agc=\n", AgcMode::fast, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        const BandSettings s = parse_band_settings(c.text, &problems);
        EXPECT_EQ(s.conditions.agc, c.agc) << c.text;
        EXPECT_EQ(problems.size(), c.problems) << c.text;
        EXPECT_EQ(parse_band_settings(format_band_settings(s), nullptr).conditions.agc, c.agc);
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

// A file written by hand or by a later version: its comments, blank lines and the
// settings this version does not know survive a rewrite as they were, each known
// setting keeps its line, and a second line of a known name (which would win on
// reading) is not left to undo the value written.
TEST(BandSettings, ARewriteKeepsWhatItDoesNotKnow) {
    BandSettings s;
    s.on = true;
    s.conditions.snr_db = 7.5;
    s.callers = 3;
    const std::string ours = format_band_settings(s);
    struct Case {
        const char* name;
        std::string before;
        std::string kept;  // the lines of `before` that must come out unchanged, in order
    } cases[] = {
        {"nothing before", "", ""},
        {"comments and blank lines", "# my band\n\n   # indented note\n", "# my band\n\n   # indented note\n"},
        {"a later version's settings", "band=off\nantenna=dipole\nsnr=3\nfilter_shape=cw2\n",
         "antenna=dipole\nfilter_shape=cw2\n"},
        {"a line that is no setting", "just words\nqsb=slow\n", "just words\n"},
        {"Windows line ends", "# note\r\nfuture=1\r\nband=off\r\n", "# note\r\nfuture=1\r\n"},
        {"a known name twice", "snr=1\n# between\nsnr=2\n", "# between\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string after = format_band_settings(s, c.before);
        // What it does not know, byte for byte and in its order.
        std::string unknown;
        std::size_t from = 0;
        while (from < after.size()) {
            const std::size_t end = after.find('\n', from);
            const std::string line = after.substr(from, end - from + 1);
            if (ours.find(line) == std::string::npos || line == "\n") unknown += line;
            from = end + 1;
        }
        EXPECT_EQ(unknown, c.kept) << after;
        // Read back, it is the settings written, each once.
        std::vector<std::string> problems;
        const BandSettings back = parse_band_settings(after, &problems);
        EXPECT_EQ(format_band_settings(back), ours) << after;
        for (const char* name : {"band=", "snr=", "callers="}) {
            std::size_t n = 0;
            for (std::size_t at = after.find(name); at != std::string::npos;
                 at = after.find(name, at + 1))
                n += at == 0 || after[at - 1] == '\n';
            EXPECT_EQ(n, 1u) << name << " in " << after;
        }
    }
    // A known setting stays where it was among the others.
    const std::string after = format_band_settings(s, "# top\nsnr=1\n# bottom\n");
    EXPECT_EQ(after.rfind("# top\nsnr=7.5\n# bottom\n", 0), 0u) << after;
}

}  // namespace
