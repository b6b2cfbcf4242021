/*
 * Turns the band's settings into "name=value" text and back. Writing collects the pairs in a fixed
 * order and merges them into the file's earlier text; reading starts from the defaults and lets
 * each recognised line overwrite one field. The two directions share no table, so a setting's name
 * and the spelling of its value have to agree in both functions. The pitch and the operator's call
 * are part of the conditions but are neither written nor read here.
 */
#include "band/band_settings.h"
#include "readers/setting_lines.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

#include "readers/number_text.h"

namespace {

// Numbers are read as the command line reads them; a value outside a setting's range
// is held inside it afterwards (within_ranges), as the window's controls would hold it.
template <typename T>
bool number(std::string_view v, T& out) {
    // lowest() and not min(), which for a double is the smallest positive value and would shut out
    // a negative snr.
    constexpr NumberRange<T> any{std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max()};
    return read_number(v, any, out) == NumberReading::kRead;
}

// A text setting as one line of the file: a line break or another control character
// in it would end the line, so each becomes a blank; an empty text is the usual CQ.
std::string cq_line(std::string text) {
    // The cast keeps bytes above 127 as they are: where char is signed they would compare as
    // negative and be blanked, which would break UTF-8 text.
    for (char& ch : text)
        if (static_cast<unsigned char>(ch) < ' ') ch = ' ';
    const std::string_view kept = without_blanks_around(text);
    return kept.empty() ? std::string(kUsualCqText) : std::string(kept);
}

// The spellings are compared exactly. `out` stays untouched on a false return, so the default
// survives a bad value.
bool flag(std::string_view v, bool& out) {
    if (v == "on" || v == "1" || v == "yes") {
        out = true;
        return true;
    }
    if (v == "off" || v == "0" || v == "no") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace

std::string format_band_settings(const BandSettings& s, std::string_view before) {
    const BandConditions& c = s.conditions;
    std::vector<std::pair<std::string, std::string>> values;
    const auto line = [&values](const char* name, const std::string& value) {
        values.emplace_back(name, value);
    };
    // to_chars gives the shortest text that reads back as the same double, whatever the locale;
    // that is at most 24 characters, so the buffer is large enough.
    const auto num = [](double v) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    };
    line("band", s.on ? "on" : "off");
    line("snr", num(c.snr_db));
    line("qsb", qsb_name(c.qsb));
    line("flutter", c.flutter ? "on" : "off");
    line("qrn", std::to_string(c.qrn_level));
    line("qrm", c.qrm ? "on" : "off");
    line("spread", num(c.level_spread_db));
    line("bandwidth", std::to_string(c.bandwidth_hz));
    line("rit", std::to_string(c.rit_hz));
    line("agc", agc_name(c.agc));
    // With "new" the number itself is not written, so the next read leaves c.seed at its default
    // of 1.
    line("seed", s.new_seed_each_run ? std::string("new") : std::to_string(c.seed));
    line("callers", std::to_string(s.callers));
    line("lids", std::to_string(s.lid_percent));
    line("callers_slowest", std::to_string(s.caller_speeds.slowest));
    line("callers_fastest", std::to_string(s.caller_speeds.fastest));
    line("cq", cq_line(s.cq_text));
    line("logger_keys", s.logger_keys ? "on" : "off");

    // Comments, blank lines and settings a later version wrote stay as they were.
    return merge_setting_lines(before, values);
}

BandSettings parse_band_settings(std::string_view text, std::vector<std::string>* problems) {
    BandSettings s;
    BandConditions& c = s.conditions;
    read_setting_lines(text, problems, [&](std::string_view name, std::string_view v) {
        bool ok = true;
        if (name == "band") {
            ok = flag(v, s.on);
        } else if (name == "snr") {
            ok = number(v, c.snr_db);
        } else if (name == "qsb") {
            ok = qsb_from_name(std::string(v), c.qsb);
        } else if (name == "flutter") {
            ok = flag(v, c.flutter);
        } else if (name == "qrn") {
            ok = number(v, c.qrn_level);
        } else if (name == "qrm") {
            ok = flag(v, c.qrm);
        } else if (name == "spread") {
            ok = number(v, c.level_spread_db);
        } else if (name == "bandwidth") {
            ok = number(v, c.bandwidth_hz);
        } else if (name == "rit") {
            ok = number(v, c.rit_hz);
        } else if (name == "agc") {
            ok = agc_from_name(std::string(v), c.agc);
        } else if (name == "callers") {
            ok = number(v, s.callers);
        } else if (name == "lids") {
            ok = number(v, s.lid_percent);
        } else if (name == "callers_slowest") {
            ok = number(v, s.caller_speeds.slowest);
        } else if (name == "callers_fastest") {
            ok = number(v, s.caller_speeds.fastest);
        } else if (name == "cq") {
            // An empty CQ would send nothing: the usual one stays.
            ok = !v.empty();
            if (ok) s.cq_text = std::string(v);
        } else if (name == "logger_keys") {
            ok = flag(v, s.logger_keys);
        } else if (name == "seed") {
            // Read into a local first: the stored seed and the switch to a fixed seed change
            // together, and only when the number is good.
            std::uint64_t seed = 0;
            if (v == "new") {
                s.new_seed_each_run = true;
            } else if (number(v, seed)) {
                s.new_seed_each_run = false;
                c.seed = seed;
            } else {
                ok = false;
            }
        } else {
            ok = false;
        }
        return ok;
    });
    const std::uint64_t seed = c.seed;
    c = within_ranges(c);
    c.seed = seed;
    // A value pulled in here was read without fault, so it adds nothing to `problems`.
    s.callers = std::clamp(s.callers, 1, BandSettings::max_callers);
    s.lid_percent = std::clamp(s.lid_percent, 0, 100);
    // Has to wait until both ends are read, as held_inside may swap them: 8 and -30 become 8 and
    // -20, then -20 to 8. A lone callers_slowest=10 meets the default fastest of 5 and gives 5 to
    // 10.
    s.caller_speeds = held_inside(s.caller_speeds);
    return s;
}
