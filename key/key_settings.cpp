/*
 * Turns KeySettings into name=value text and back. Formatting and parsing share the two name
 * tables, so a word written by one is found again by the other. Parsing starts from the defaults
 * and tries the values in a lambda handed to read_setting_lines; the small readers it calls change
 * their target only once the whole value is accepted, which keeps the earlier setting after a bad
 * value. The two plain numbers are brought into range at the end.
 */
#include "key/key_settings.h"
#include "readers/setting_lines.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace key {
namespace {

// Indexed by enumerator value, so the order must be that of KeyerMode: kIambicB is 2 and finds
// "iambic-b". The words are also what the saved text holds, so renaming one makes older text fail
// to match.
constexpr std::array<const char*, 4> mode_names = {"straight", "iambic-a", "iambic-b", "ultimatic"};
constexpr std::array<const char*, 4> line_names = {"dsr", "dcd", "cts", "ri"};

// All of v must be a number: "12x" fails because from_chars stops before the x, and a value too
// large for T fails through ec. `out` is untouched on failure.
template <typename T>
bool whole(std::string_view v, T& out, int base = 10) {
    if (base == 16 && v.starts_with("0x")) v.remove_prefix(2);
    T x{};
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x, base);
    if (ec != std::errc() || end != v.data() + v.size() || v.empty()) return false;
    out = x;
    return true;
}

template <typename E, std::size_t N>
bool named(std::string_view v, const std::array<const char*, N>& names, E& out) {
    for (std::size_t i = 0; i < N; ++i) {
        if (v == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

// "CODE" or "CODE/NATIVE", both in hexadecimal.
bool keyboard_key(std::string_view v, KeyboardKey& out) {
    const std::size_t slash = v.find('/');
    // Filled aside so that a good code with a bad native part leaves `out` as it was. Without a
    // slash, npos makes substr take all of v, and native stays 0.
    KeyboardKey k;
    if (!whole(v.substr(0, slash), k.code, 16)) return false;
    if (slash != std::string_view::npos && !whole(v.substr(slash + 1), k.native, 16)) return false;
    out = k;
    return true;
}

std::string hex(std::uint64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    return "0x" + std::string(buf, r.ptr);
}

std::string keyboard_key_text(const KeyboardKey& k) {
    return hex(static_cast<std::uint32_t>(k.code)) + "/" + hex(k.native);
}

}  // namespace

const char* mode_name(KeyerMode mode) {
    // The remainder keeps a value outside the enumeration from indexing past the table.
    return mode_names[static_cast<std::size_t>(mode) % mode_names.size()];
}

const char* line_name(ModemLine line) {
    return line_names[static_cast<std::size_t>(line) % line_names.size()];
}

std::string format_key_settings(const KeySettings& s) {
    std::string t;
    const auto line = [&t](const char* name, const std::string& value) {
        t += name;
        t += '=';
        t += value;
        t += '\n';
    };
    line("source", s.source == KeySource::kSerial ? "serial" : "keyboard");
    line("dit-key", keyboard_key_text(s.dit_key));
    line("dah-key", keyboard_key_text(s.dah_key));
    line("port", s.port);
    line("dit-line", line_name(s.dit_line));
    line("dah-line", line_name(s.dah_line));
    line("straight", s.straight_key ? "on" : "off");
    line("mode", mode_name(s.mode));
    line("pitch", std::to_string(s.pitch));
    line("volume", std::to_string(s.volume));
    line("pileup", s.pileup ? "on" : "off");
    return t;
}

KeySettings parse_key_settings(std::string_view text, std::vector<std::string>* problems) {
    KeySettings s;
    read_setting_lines(text, problems, [&](std::string_view name, std::string_view v) {
        bool ok = true;
        if (name == "source") {
            ok = v == "keyboard" || v == "serial";
            if (ok) s.source = v == "serial" ? KeySource::kSerial : KeySource::kKeyboard;
        } else if (name == "dit-key") {
            ok = keyboard_key(v, s.dit_key);
        } else if (name == "dah-key") {
            ok = keyboard_key(v, s.dah_key);
        } else if (name == "port") {
            s.port = std::string(v);
        } else if (name == "dit-line") {
            ok = named(v, line_names, s.dit_line);
        } else if (name == "dah-line") {
            ok = named(v, line_names, s.dah_line);
        } else if (name == "straight") {
            ok = v == "on" || v == "off";
            if (ok) s.straight_key = v == "on";
        } else if (name == "mode") {
            ok = named(v, mode_names, s.mode);
        } else if (name == "pitch") {
            ok = whole(v, s.pitch);
        } else if (name == "volume") {
            ok = whole(v, s.volume);
        } else if (name == "pileup") {
            ok = v == "on" || v == "off";
            if (ok) s.pileup = v == "on";
        } else {
            ok = false;
        }
        return ok;
    });
    // A number out of range still counts as a good value above and is moved to the nearest limit
    // here: a pitch of 2000 becomes 1200.
    s.pitch = std::clamp(s.pitch, 300, 1200);
    s.volume = std::clamp(s.volume, 0, 10);
    return s;
}

}  // namespace key
