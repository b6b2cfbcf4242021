#pragma once
// The band's settings as the program keeps them between runs: whether the band is on,
// its conditions and whether each run draws a new seed. Stored as "name=value" lines
// in a file of their own beside the settings file, so that file's three lines stay as
// they are. Unknown names are passed over and a bad value keeps the default, each
// with a note of what was wrong, so that a damaged file never stops the program; a
// rewrite keeps the lines it does not know as they were.
#include <string>
#include <string_view>
#include <vector>

#include "band/conditions.h"
#include "band/pileup_settings.h"

struct BandSettings {
    bool on = false;
    BandConditions conditions;
    // Draw a new seed at each start instead of the stored one.
    bool new_seed_each_run = true;
    // Pile-ups: the mean number of callers answering a CQ in Run (1: one station at a
    // time, as without the band) and the share of careless operators among them.
    int callers = 1;
    int lid_percent = 0;
    // The callers' speeds around the operator's, the CQ the pile-up's Enter sends, and
    // whether the function keys are the contest loggers' in a pile-up.
    CallerSpeedRange caller_speeds;
    std::string cq_text = kUsualCqText;
    bool logger_keys = false;
    static constexpr int max_callers = 8;
};

// The file's name, beside morse.cfg.
inline constexpr const char* band_settings_file_name = "band.cfg";

// The file's text for `s`. `before` is what the file held: its comments, blank lines
// and the settings this version does not know (a later version's) are kept as they
// were, and each setting stays on its line.
std::string format_band_settings(const BandSettings& s, std::string_view before = {});
// `problems` gets one line for each line that was not understood.
BandSettings parse_band_settings(std::string_view text, std::vector<std::string>* problems);
