// The Drills window's kept settings: written and read back, and a damaged file read
// as far as it can be, with a note for each line that could not.
#include <gtest/gtest.h>

#include "drills/drill_settings.h"

TEST(DrillSettingsFile, WhatIsWrittenIsReadBack) {
    DrillSettings wordsworth;
    wordsworth.char_wpm = 22;
    wordsworth.effective_wpm = 8;
    wordsworth.stretch = StretchKind::kWordsworth;
    wordsworth.minutes = 12;
    wordsworth.instant_all = true;
    wordsworth.instant_count = 150;
    // Defaults alone would pass even if a field were never written, because the reader falls back
    // to the default for a missing line; the second set shows whether the values themselves
    // travel.
    for (const DrillSettings& s : {DrillSettings{}, wordsworth}) {
        std::vector<std::string> problems;
        EXPECT_EQ(parse_drill_settings(format_drill_settings(s), &problems), s);
        EXPECT_TRUE(problems.empty());
    }
}

// A bad line costs only its own setting: in "speed=fast\nminutes=7" the speed stays at its default
// while the minutes still become 7.
TEST(DrillSettingsFile, ADamagedFileKeepsTheDefaultsForWhatItCannotSay) {
    const DrillSettings defaults;
    const struct {
        const char* text;
        // Notes expected, one per unreadable line. A number out of range is clamped without a
        // note, so speed=300 gives max_wpm and 0 problems; blank lines and # lines add none
        // either.
        int problems;
        int char_wpm, minutes, count;
    } cases[] = {
        {"speed=30\nminutes=7\n", 0, 30, 7, defaults.instant_count},
        {"speed = 30 \r\n# a note\n\ncharacters=40\r\n", 0, 30, defaults.minutes, 40},
        {"speed=fast\nminutes=7", 1, defaults.char_wpm, 7, defaults.instant_count},
        {"speed=300\nminutes=0\ncharacters=-4\n", 0, DrillSettings::max_wpm,
         DrillSettings::min_minutes, DrillSettings::min_count},
        {"gaps=loose\ndraw=some\ncolour=red\nno equals sign\n", 4, defaults.char_wpm,
         defaults.minutes, defaults.instant_count},
        {"\x01\x02\xff binary", 1, defaults.char_wpm, defaults.minutes, defaults.instant_count},
        {"", 0, defaults.char_wpm, defaults.minutes, defaults.instant_count},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        const DrillSettings s = parse_drill_settings(c.text, &problems);
        EXPECT_EQ(static_cast<int>(problems.size()), c.problems);
        EXPECT_EQ(s.char_wpm, c.char_wpm);
        EXPECT_EQ(s.minutes, c.minutes);
        EXPECT_EQ(s.instant_count, c.count);
        // No row holds a valid gaps or draw value, so both must keep their defaults throughout,
        // even after gaps=loose and draw=some.
        EXPECT_EQ(s.stretch, defaults.stretch);
        EXPECT_EQ(s.instant_all, defaults.instant_all);
    }
}
