#include "key/sending_check.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace key {
namespace {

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
    std::vector<std::size_t> d((n + 1) * (m + 1));
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * (m + 1) + j]; };
    for (std::size_t i = 0; i <= n; ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= m; ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j)
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1,
                                 at(i - 1, j - 1) + (a[i - 1] == b[j - 1] ? 0 : 1)});
    std::map<char16_t, CharTally> tally;
    std::size_t i = n, j = m;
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
        s += static_cast<char>(ch < 128 ? ch : '?');
        s += ' ' + std::to_string(t.sent) + ' ' + std::to_string(t.wrong);
    }
    return s;
}

void add_tally_text(std::string_view text, std::map<char16_t, CharTally>& into) {
    constexpr int kMostInASession = 100000;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(';'), text.size());
        const std::string_view entry = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // "C SENT WRONG": one character, a blank, two whole numbers (no session sends
        // anything near a limit's worth, so that the sum of a history stays in range).
        if (entry.size() < 5 || entry[1] != ' ') continue;
        const std::string_view numbers = entry.substr(2);
        const std::size_t blank = numbers.find(' ');
        if (blank == std::string_view::npos) continue;
        int sent = 0;
        int wrong = 0;
        const auto whole = [](std::string_view v, int& out) {
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
            return ec == std::errc() && p == v.data() + v.size() && !v.empty() && out >= 0 &&
                   out <= kMostInASession;
        };
        if (!whole(numbers.substr(0, blank), sent) || !whole(numbers.substr(blank + 1), wrong)) continue;
        CharTally& t = into[static_cast<char16_t>(static_cast<unsigned char>(entry[0]))];
        t.sent += sent;
        t.wrong += std::min(wrong, sent);
    }
}

}  // namespace key
