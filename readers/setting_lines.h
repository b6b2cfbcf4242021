#pragma once
// The shape every "name=value" settings file of the program shares (band.cfg, key.cfg,
// drills.cfg): one setting a line, blanks around the name and the value ignored, empty
// lines and "#" comments skipped.
#include <string>
#include <utility>
#include <string_view>
#include <vector>

inline std::string_view without_blanks_around(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Calls `read(name, value)` for each setting line; it says whether it understood the
// line. A line it did not understand, or one without "=", is named in `problems` with
// its number, so that the user learns which line was passed over.
template <class Read>
void read_setting_lines(std::string_view text, std::vector<std::string>* problems, Read&& read) {
    int line_no = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = without_blanks_around(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++line_no;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        const bool ok = eq != std::string_view::npos &&
                        read(without_blanks_around(line.substr(0, eq)),
                             without_blanks_around(line.substr(eq + 1)));
        if (!ok && problems)
            problems->push_back("line " + std::to_string(line_no) + ": \"" +
                                std::string(line.substr(0, 60)) + "\" is not understood");
    }
}

// The text of a settings file with `values` ("name", "value") written into it: each
// takes the place of its line in `before` (a second line of that name goes, as it would
// override the first when read); everything else (comments, blank lines, lines not
// understood, settings a later version wrote) stays byte for byte; values `before` did
// not have go at the end.
inline std::string merge_setting_lines(std::string_view before,
                                       const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    std::vector<bool> written(values.size(), false);
    while (!before.empty()) {
        const std::size_t end = before.find('\n');
        const std::string_view raw = before.substr(0, end);
        before = end == std::string_view::npos ? std::string_view{} : before.substr(end + 1);
        const std::string_view line = without_blanks_around(raw);
        const std::size_t eq = line.find('=');
        const std::string_view name = line.empty() || line.front() == '#' || eq == std::string_view::npos
                                          ? std::string_view{}
                                          : without_blanks_around(line.substr(0, eq));
        std::size_t i = 0;
        while (i < values.size() && (name.empty() || values[i].first != name)) ++i;
        if (i == values.size()) {
            out.append(raw);
            out += '\n';
        } else if (!written[i]) {
            written[i] = true;
            out += values[i].first + '=' + values[i].second + '\n';
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!written[i]) out += values[i].first + '=' + values[i].second + '\n';
    return out;
}
