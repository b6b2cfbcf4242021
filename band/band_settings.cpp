#include "band/band_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

template <typename T>
bool number(std::string_view v, T& out) {
    T x{};
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(x)) return false;
    }
    out = x;
    return true;
}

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

std::string format_band_settings(const BandSettings& s) {
    const BandConditions& c = s.conditions;
    std::string t;
    const auto line = [&t](const char* name, const std::string& value) {
        t += name;
        t += '=';
        t += value;
        t += '\n';
    };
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
    line("seed", s.new_seed_each_run ? std::string("new") : std::to_string(c.seed));
    line("callers", std::to_string(s.callers));
    line("lids", std::to_string(s.lid_percent));
    return t;
}

BandSettings parse_band_settings(std::string_view text, std::vector<std::string>* problems) {
    BandSettings s;
    BandConditions& c = s.conditions;
    int line_no = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++line_no;
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        const std::string_view name = trimmed(line.substr(0, eq));
        const std::string_view v =
            eq == std::string_view::npos ? std::string_view{} : trimmed(line.substr(eq + 1));
        bool ok = eq != std::string_view::npos;
        if (!ok) {
            // not a setting at all
        } else if (name == "band") {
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
        } else if (name == "callers") {
            ok = number(v, s.callers);
        } else if (name == "lids") {
            ok = number(v, s.lid_percent);
        } else if (name == "seed") {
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
        if (!ok && problems)
            problems->push_back("line " + std::to_string(line_no) + ": \"" +
                                std::string(line.substr(0, 60)) + "\" is not understood");
    }
    const std::uint64_t seed = c.seed;
    c = within_ranges(c);
    c.seed = seed;
    s.callers = std::clamp(s.callers, 1, BandSettings::max_callers);
    s.lid_percent = std::clamp(s.lid_percent, 0, 100);
    return s;
}
