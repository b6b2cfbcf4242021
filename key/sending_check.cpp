/*
 * Picks random words to send, then scores the decoded result against them character by character.
 * Scoring fills a table of edit distances and walks it back from the end, so that one dropped or
 * extra character does not shift the blame onto those after it. The resulting map is turned into a
 * compact string by tally_text, and add_tally_text parses that form and sums it into a map the
 * caller owns. Nothing is kept between calls.
 */
#include "key/sending_check.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace key {
namespace {

// The size is spelled out, so a word taken away without lowering 40 would leave an empty entry
// that can still be drawn.
constexpr std::array<std::u16string_view, 40> words = {
    u"CQ", u"DE", u"TEST", u"K", u"TU", u"73", u"5NN", u"599", u"RST", u"NAME", u"QTH", u"WX",
    u"RIG", u"ANT", u"PWR", u"TNX", u"FB", u"OM", u"ES", u"HR", u"UR", u"GM", u"GE", u"BK",
    u"AGN", u"PSE", u"QSL", u"QRZ", u"QRL", u"CFM", u"SRI", u"HW", u"CPY", u"FER", u"WID",
    u"SUN", u"RAIN", u"CLOUDY", u"DIPOLE", u"YAGI",
};

std::u16string blanks_out(std::u16string_view s) {
    std::u16string t;
    for (char16_t c : s)
        if (c != u' ') t += c;
    return t;
}

}  // namespace

std::u16string draw_sending_words(RandomSource& random, int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += u' ';
        text += words[random.random_below(static_cast<std::uint32_t>(words.size()))];
    }
    return text;
}

std::map<char16_t, CharTally> tally_characters(std::u16string_view asked_in,
                                               std::u16string_view decoded_in) {
    const std::u16string a = blanks_out(asked_in);
    const std::u16string b = blanks_out(decoded_in);
    // Edit distances, then a walk back along one cheapest alignment.
    const std::size_t n = a.size(), m = b.size();
    // Cell (i, j) holds the fewest edits between the first i asked and the first j decoded
    // characters, stored row by row with m + 1 cells to a row.
    std::vector<std::size_t> d((n + 1) * (m + 1));
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * (m + 1) + j]; };
    for (std::size_t i = 0; i <= n; ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= m; ++j) at(0, j) = j;
    // Asked "AB", decoded "B": cell (2, 1) is the least of 2, 3 and 1 + 0, so 1. The walk below
    // then pairs B with B and finds A missing: A 1 1, B 1 0.
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j)
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1,
                                 at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)});
    std::map<char16_t, CharTally> tally;
    std::size_t i = n, j = m;
    // Ends when the asked text is used up; decoded characters still left over then are extras and
    // count against nobody.
    while (i > 0) {
        if (j > 0 && at(i, j) == at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)) {
            CharTally& t = tally[a[i - 1]];
            ++t.sent;
            if (a[i - 1] != b[j - 1]) ++t.wrong;
            --i;
            --j;
        } else if (j > 0 && at(i, j) == at(i, j - 1) + 1) {
            --j;  // decoded but never asked for
        } else {
            CharTally& t = tally[a[i - 1]];  // asked for, missing
            ++t.sent;
            ++t.wrong;
            --i;
        }
    }
    return tally;
}

std::string tally_text(const std::map<char16_t, CharTally>& tally) {
    std::string s;
    for (const auto& [ch, t] : tally) {
        if (!s.empty()) s += ';';
        // Characters from 128 up are all written as '?', so their entries merge when the text is
        // read back.
        s += static_cast<char>(ch < 128 ? ch : '?');
        s += ' ' + std::to_string(t.sent) + ' ' + std::to_string(t.wrong);
    }
    return s;
}

void add_tally_text(std::string_view text, std::map<char16_t, CharTally>& into) {
    constexpr int kMostInASession = 100000;
    // Read by position: an entry is "C SENT WRONG", one character (';' too, when it was
    // sent) then two whole numbers (no session sends anything near the limit's worth,
    // so that the sum of a history stays in range), never more wrong than sent. A
    // damaged entry is passed over up to the next ';' after its character.
    const auto whole = [&text](std::size_t& at, int& out) {
        const std::size_t from = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        const auto [p, ec] = std::from_chars(text.data() + from, text.data() + at, out);
        return at > from && ec == std::errc() && p == text.data() + at && out <= kMostInASession;
    };
    std::size_t at = 0;
    while (at < text.size()) {
        // Taken before any search for ';', so "; 2 1;A 3 0" reads as two entries, the first for
        // the semicolon itself.
        const char ch = text[at];
        std::size_t pos = at + 1;
        int sent = 0;
        int wrong = 0;
        const bool read = pos < text.size() && text[pos++] == ' ' && whole(pos, sent) &&
                          pos < text.size() && text[pos++] == ' ' && whole(pos, wrong) &&
                          wrong <= sent && (pos == text.size() || text[pos] == ';');
        if (read) {
            CharTally& t = into[static_cast<char16_t>(static_cast<unsigned char>(ch))];
            t.sent += sent;
            t.wrong += wrong;
            at = pos + 1;
        } else {
            // For "A x 1;B 2 0" the search stops at index 5 and reading resumes at B.
            const std::size_t next = text.find(';', at + 1);
            at = next == std::string_view::npos ? text.size() : next + 1;
        }
    }
}

}  // namespace key
