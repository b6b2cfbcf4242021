/*
 * Turns the text of two kinds of call list into lookup structures: a flat list of calls, and a
 * table of rows indexed by call. Each load function reads the bytes under a size limit and hands
 * them to its parse function, and a failure comes back as text in the result's error. Calls,
 * column names and cells are put in upper case while parsing, and the lookups do the same to their
 * argument, so case does not matter.
 */
#include "contests/call_lists.h"

#include <algorithm>

#include "contests/text_parts.h"
#include "keyer/file_bytes.h"

namespace {

// Expects text already in upper case, since a lower-case letter fails. "W1AW/5" passes; "TEST"
// fails for want of a digit.
bool call_like(std::string_view s) {
    if (s.size() < 3 || s.size() > 20) return false;
    bool digit = false;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (!((c >= 'A' && c <= 'Z') || c == '/'))
            return false;
    }
    return digit;
}

}  // namespace

ScpList parse_scp(std::string_view text) {
    ScpList list;
    for (std::string_view line : split_lines(text)) {
        line = trim_view(line);
        if (line.empty() || line.front() == '#') continue;
        std::string call = upper_ascii_copy(line);
        if (call_like(call)) list.calls.push_back(std::move(call));
    }
    // Lines that are not call-like are dropped silently; only a list left with no call at all is
    // an error.
    if (list.calls.empty()) list.error = "holds no call";
    return list;
}

ScpList load_scp(const std::string& path) {
    FileBytes file = read_file_bytes(path, kMostScpBytes);
    if (file.outcome != FileBytes::Outcome::kRead) {
        ScpList list;
        list.error = file_bytes_problem(file, kMostScpBytes);
        return list;
    }
    return parse_scp(file.bytes);
}

int CallHistory::column(std::string_view name) const {
    const std::string up = upper_ascii_copy(name);
    const auto it = std::find(columns.begin(), columns.end(), up);
    return it == columns.end() ? -1 : static_cast<int>(it - columns.begin());
}

// The pointer points into rows, so it holds only while this object lives and its rows are not
// changed.
const std::vector<std::string>* CallHistory::row_of(std::string_view call) const {
    const auto it = index.find(upper_ascii_copy(call));
    return it == index.end() ? nullptr : &rows[it->second];
}

CallHistory parse_call_history(std::string_view text) {
    CallHistory h;
    std::size_t n = 0;
    int call_column = -1;
    for (std::string_view raw : split_lines(text)) {
        // Blank and comment lines count too, so a reported line number matches the file's own.
        ++n;
        const std::string_view line = trim_view(raw);
        if (line.empty() || line.front() == '#') continue;
        // No columns yet means the order line is still to come: it either fills them or ends the
        // parse with an error.
        if (h.columns.empty()) {
            if (upper_ascii_copy(line.substr(0, 9)) != "!!ORDER!!") {
                h.error = "the first line that is not a comment must be the \"!!Order!!\" line";
                h.line = n;
                return h;
            }
            std::vector<std::string_view> cells = split_trimmed(line, ',');
            // Cell 0 is the "!!Order!!" marker. The empty cell after a trailing comma is no
            // column.
            for (std::size_t i = 1; i < cells.size(); ++i)
                if (!cells[i].empty()) h.columns.push_back(upper_ascii_copy(cells[i]));
            call_column = h.column("Call");
            if (call_column < 0) {
                h.error = "the \"!!Order!!\" line names no \"Call\" column";
                h.line = n;
                return h;
            }
            continue;
        }
        std::vector<std::string_view> cells = split_trimmed(line, ',');
        // Sized by the header: a short line leaves its last cells empty, and cells beyond the
        // columns are dropped.
        std::vector<std::string> row(h.columns.size());
        for (std::size_t i = 0; i < row.size() && i < cells.size(); ++i)
            row[i] = upper_ascii_copy(cells[i]);
        const std::string& call = row[static_cast<std::size_t>(call_column)];
        if (!call_like(call)) continue;
        // The first row of a repeated call wins. The index takes rows.size() before the push,
        // which is where the row then lands, and copies the call before the row is moved away.
        if (h.index.emplace(call, h.rows.size()).second) h.rows.push_back(std::move(row));
    }
    if (h.columns.empty()) {
        h.error = "is empty: no \"!!Order!!\" line and no call";
    } else if (h.rows.empty()) {
        h.error = "holds no call after its \"!!Order!!\" line";
    }
    return h;
}

CallHistory load_call_history(const std::string& path) {
    FileBytes file = read_file_bytes(path, kMostCallHistoryBytes);
    if (file.outcome != FileBytes::Outcome::kRead) {
        CallHistory h;
        h.error = file_bytes_problem(file, kMostCallHistoryBytes);
        return h;
    }
    return parse_call_history(file.bytes);
}
