/*
 * Turns the drill settings into "name=value" lines and back. Reading starts from the defaults and
 * lets each understood line replace one field, so missing lines and refused values leave that
 * field as it was. The names and words written by format_drill_settings must match those compared
 * in parse_drill_settings, or a saved setting is lost at the next start.
 */
#include "drills/drill_settings.h"
#include "readers/setting_lines.h"

#include <algorithm>
#include <charconv>

namespace {

// A whole number within [lo, hi] (one outside counts as the nearer end); false for
// anything that is not a whole number.
bool whole_in(std::string_view v, int lo, int hi, int& out) {
    // Wider than the result, so that 3000000000 is still read and then brought down to hi.
    long long x = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    // The number must fill the whole value: "20wpm" and an empty value are refused, and out is
    // left untouched.
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    out = static_cast<int>(std::clamp<long long>(x, lo, hi));
    return true;
}

bool gaps(std::string_view v, StretchKind& out) {
    if (v == "farnsworth") out = StretchKind::kFarnsworth;
    else if (v == "wordsworth") out = StretchKind::kWordsworth;
    else return false;
    return true;
}

bool draw(std::string_view v, bool& all) {
    if (v == "lesson") all = false;
    else if (v == "all") all = true;
    else return false;
    return true;
}

}  // namespace

std::string format_drill_settings(const DrillSettings& s) {
    std::string t;
    const auto line = [&t](const char* name, const std::string& value) {
        t += name;
        t += '=';
        t += value;
        t += '\n';
    };
    line("speed", std::to_string(s.char_wpm));
    line("heard_at", std::to_string(s.effective_wpm));
    // There is no word for kNone: it is written as "farnsworth" and comes back as kFarnsworth.
    line("gaps", s.stretch == StretchKind::kWordsworth ? "wordsworth" : "farnsworth");
    line("minutes", std::to_string(s.minutes));
    line("draw", s.instant_all ? "all" : "lesson");
    line("characters", std::to_string(s.instant_count));
    return t;
}

DrillSettings parse_drill_settings(std::string_view text, std::vector<std::string>* problems) {
    DrillSettings s;
    read_setting_lines(text, problems, [&](std::string_view name, std::string_view v) {
        // Stays false for an unknown name. An exact "0" speed is taken before whole_in, which
        // would raise it to 5.
        bool ok = false;
        // 0 for a speed: the main window's, as at the first start.
        if (name == "speed")
            ok = v == "0" ? (s.char_wpm = 0, true)
                          : whole_in(v, DrillSettings::min_wpm, DrillSettings::max_wpm, s.char_wpm);
        else if (name == "heard_at")
            ok = v == "0" ? (s.effective_wpm = 0, true)
                          : whole_in(v, DrillSettings::min_wpm, DrillSettings::max_wpm,
                                     s.effective_wpm);
        else if (name == "gaps")
            ok = gaps(v, s.stretch);
        else if (name == "minutes")
            ok = whole_in(v, DrillSettings::min_minutes, DrillSettings::max_minutes, s.minutes);
        else if (name == "draw")
            ok = draw(v, s.instant_all);
        else if (name == "characters")
            ok = whole_in(v, DrillSettings::min_count, DrillSettings::max_count, s.instant_count);
        return ok;
    });
    return s;
}
