/*
 * Reads the country file into a table and finds the country and zones of a call in it. Parsing
 * splits the text into records, each with eight head fields and a list of prefixes and whole
 * calls, and files the list's entries in two maps that point back to their country by index. A
 * lookup tries the whole call first, then the part of it that names the place, then ever shorter
 * prefixes of that part. Records and entries that cannot be read are counted and passed over, so
 * one bad line does not cost the rest.
 */
#include "contests/cty_table.h"

#include <algorithm>
#include <charconv>

#include "contests/text_parts.h"
#include "keyer/file_bytes.h"

namespace {

// cty.dat is a few hundred KB; a file many times that is not one.
constexpr std::size_t kMostCtyBytes = 8u * 1024u * 1024u;

// The whole text must be a number: "12" passes, "12a" does not. In the second case out may already
// have been changed, so use it only after a true result.
bool read_int(std::string_view s, int& out) {
    s = trim_view(s);
    if (s.empty()) return false;
    const auto [at, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && at == s.data() + s.size();
}

// Takes "(nn)" or "[nn]" out of an entry; false when one is there but unreadable.
bool take_zone(std::string& entry, char open, char close, int& zone) {
    const std::size_t a = entry.find(open);
    // No bracket is a success that leaves zone alone, so the caller's default, the country's own
    // zone, stays in force.
    if (a == std::string::npos) return true;
    const std::size_t b = entry.find(close, a);
    if (b == std::string::npos) return false;
    int v = 0;
    if (!read_int(std::string_view(entry).substr(a + 1, b - a - 1), v) || v < 1 || v > 90)
        return false;
    zone = v;
    entry.erase(a, b - a + 1);
    return true;
}

// Drops a modifier the program has no use for: "<lat/lon>", "{EU}", "~tz~".
bool drop(std::string& entry, char open, char close) {
    const std::size_t a = entry.find(open);
    if (a == std::string::npos) return true;
    // The search starts one past the opening mark because "~" both opens and closes; otherwise it
    // would find itself.
    const std::size_t b = entry.find(close, a + 1);
    if (b == std::string::npos) return false;
    entry.erase(a, b - a + 1);
    return true;
}

// Run after the modifiers are taken out, so a leftover bracket or a lower-case letter rejects the
// entry.
bool plain_call_text(std::string_view s) {
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
    });
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A part after "/" that says how the station operates, not where it is.
bool names_no_place(std::string_view part) {
    static const char* const kinds[] = {"P", "M", "MM", "AM", "QRP", "QRPP", "A", "B", "LH", "J"};
    if (part.size() == 1 && is_digit(part[0])) return true;
    return std::find(std::begin(kinds), std::end(kinds), part) != std::end(kinds);
}

}  // namespace

std::string cty_lookup_key(std::string_view call) {
    std::string up = upper_ascii_copy(trim_view(call));
    std::vector<std::string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t slash = up.find('/', at);
        std::string part = up.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        // Empty parts are dropped, so "K1ABC/" is the same as "K1ABC".
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    while (parts.size() > 1 && names_no_place(parts.back())) parts.pop_back();
    if (parts.empty()) return {};
    if (parts.size() == 1) return parts[0];
    // Of a prefix and a home call the shorter names the place ("VP2E/K1ABC", "K1ABC/VE3").
    const std::string& a = parts[0];
    const std::string& b = parts[1];
    // The first part wins a tie. In "K1ABC/VE3/P" the P has already been dropped, and "VE3" with
    // three characters beats "K1ABC" with five.
    return b.size() < a.size() ? b : a;
}

CtyTable CtyTable::parse(std::string_view text, std::string& error) {
    CtyTable t;
    std::size_t at = 0;
    int record = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(';', at);
        std::string_view rec = text.substr(at, end == std::string_view::npos ? std::string_view::npos
                                                                             : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        // Comment lines may stand before a record.
        while (!trim_view(rec).empty() && trim_view(rec).front() == '#') {
            const std::size_t nl = rec.find('\n');
            rec = nl == std::string_view::npos ? std::string_view() : rec.substr(nl + 1);
        }
        if (trim_view(rec).empty()) continue;
        ++record;
        std::vector<std::string_view> head;
        std::size_t p = 0;
        // Afterwards p stands just past the eighth colon, where the entries begin. A record with
        // fewer colons leaves head short and is skipped below.
        for (int i = 0; i < 8; ++i) {
            const std::size_t colon = rec.find(':', p);
            if (colon == std::string_view::npos) break;
            head.push_back(trim_view(rec.substr(p, colon - p)));
            p = colon + 1;
        }
        CtyCountry c;
        // Of the head, the name, the two zones, the continent and the main prefix are used; fields
        // 4 to 6, counted from 0, are not looked at.
        if (head.size() != 8 || !read_int(head[1], c.cq_zone) || !read_int(head[2], c.itu_zone) ||
            head[0].empty() || head[7].empty()) {
            ++t.skipped_;
            continue;
        }
        c.name = std::string(head[0]);
        c.continent = std::string(head[3]);
        std::string_view primary = head[7];
        if (!primary.empty() && primary.front() == '*') primary.remove_prefix(1);
        c.prefix = std::string(primary);
        // Entries keep an index and not a pointer, because countries_ may move in memory as it
        // grows.
        const std::size_t index = t.countries_.size();
        t.countries_.push_back(c);

        std::string_view entries = rec.substr(p);
        // After the last entry q is set to one past the size, which ends the loop; an empty piece
        // between commas is passed over.
        for (std::size_t q = 0; q <= entries.size();) {
            const std::size_t comma = entries.find(',', q);
            std::string entry(trim_view(entries.substr(
                q, comma == std::string_view::npos ? std::string_view::npos : comma - q)));
            q = comma == std::string_view::npos ? entries.size() + 1 : comma + 1;
            if (entry.empty()) continue;
            // Starts from the country's zones, which "(n)" or "[n]" in the entry then replaces for
            // that prefix or call alone.
            Entry e{index, c.cq_zone, c.itu_zone};
            const bool exact = entry.front() == '=';
            if (exact) entry.erase(0, 1);
            if (!take_zone(entry, '(', ')', e.cq_zone) || !take_zone(entry, '[', ']', e.itu_zone) ||
                !drop(entry, '<', '>') || !drop(entry, '{', '}') || !drop(entry, '~', '~') ||
                !plain_call_text(entry)) {
                ++t.skipped_;
                continue;
            }
            if (exact) {
                // A leading "=" marks a whole call, kept apart so that it cannot match as the
                // start of longer calls. In either map a later entry replaces an earlier one with
                // the same text.
                t.exact_[entry] = e;
            } else {
                // Kept so that a lookup need not try lengths that no prefix has.
                t.longest_prefix_ = std::max(t.longest_prefix_, entry.size());
                t.prefixes_[entry] = e;
            }
        }
    }
    // The error is written only when no country was read and is otherwise left untouched, so
    // callers should pass it in empty.
    if (t.countries_.empty())
        error = record == 0 ? "holds no country" : "holds no country that could be read";
    return t;
}

CtyTable CtyTable::load(const std::string& path, std::string& error) {
    FileBytes file = read_file_bytes(path, kMostCtyBytes);
    if (file.outcome != FileBytes::Outcome::kRead) {
        error = file_bytes_problem(file, kMostCtyBytes);
        return {};
    }
    return parse(file.bytes, error);
}

CtyMatch CtyTable::match(const Entry& e) const {
    // The result points into this table, so it must not outlive the table.
    return {&countries_[e.country], e.cq_zone, e.itu_zone};
}

CtyMatch CtyTable::lookup(std::string_view call) const {
    const std::string whole = upper_ascii_copy(trim_view(call));
    // The call is tried with its "/" parts first, so an entry for exactly that form beats one for
    // the bare call.
    if (auto it = exact_.find(whole); it != exact_.end()) return match(it->second);
    const std::string key = cty_lookup_key(call);
    if (auto it = exact_.find(key); it != exact_.end()) return match(it->second);
    // Longest first, so that the narrower entry wins: with "K" and "KH6" both listed, "KH6XYZ"
    // finds "KH6". An empty key skips the loop and gives no match.
    for (std::size_t n = std::min(key.size(), longest_prefix_); n > 0; --n)
        if (auto it = prefixes_.find(key.substr(0, n)); it != prefixes_.end()) return match(it->second);
    return {};
}
