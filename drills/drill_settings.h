#pragma once
// The Drills window's settings as kept between runs, in "name=value" lines of a file
// of their own beside the settings file: the sound the drills are played with, the
// lesson's length and the instant round's draw. A line not understood, or a value out
// of range, keeps the default (or the nearest value in range) with a note of what
// was wrong, so that a damaged file never stops the program.
#include <string>
#include <string_view>
#include <vector>

#include "keyer/stretched_spacing.h"

struct DrillSettings {
    // Character speed; zero: the main window's speed when the window opens.
    int char_wpm = 0;
    int effective_wpm = 0;  // zero: the character speed, at most 10 wpm
    StretchKind stretch = StretchKind::kFarnsworth;
    int minutes = 5;              // a Koch lesson
    bool instant_all = false;     // instant rounds draw from all characters
    int instant_count = 30;       // characters in an instant round
    bool operator==(const DrillSettings&) const = default;

    static constexpr int min_wpm = 5, max_wpm = 75;
    static constexpr int min_minutes = 1, max_minutes = 30;
    static constexpr int min_count = 5, max_count = 200;
};

inline constexpr const char* drill_settings_file_name = "drills.cfg";

std::string format_drill_settings(const DrillSettings& s);
// `problems` gets one line for each line that was not understood.
DrillSettings parse_drill_settings(std::string_view text, std::vector<std::string>* problems);
