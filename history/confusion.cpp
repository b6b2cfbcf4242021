#include "history/confusion.h"

#include <algorithm>

std::vector<CharMiss> aligned_copy(std::u16string_view typed_in, std::u16string_view sent_in) {
    const Text typed = upper_ascii(typed_in);
    const Text sent = upper_ascii(sent_in);
    const std::size_t n = sent.size();
    const std::size_t m = typed.size();
    // d[i][j]: edits turning the first i sent characters into the first j typed ones.
    std::vector<std::size_t> d((n + 1) * (m + 1));
    const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& {
        return d[i * (m + 1) + j];
    };
    for (std::size_t i = 0; i <= n; ++i) at(i, 0) = i;
    for (std::size_t j = 0; j <= m; ++j) at(0, j) = j;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j)
            at(i, j) = std::min({at(i - 1, j - 1) + (sent[i - 1] == typed[j - 1] ? 0u : 1u),
                                 at(i - 1, j) + 1, at(i, j - 1) + 1});

    // Walk back, preferring a misread over a character left out, and that over one
    // added: of equally short explanations, the one an operator most often makes.
    std::vector<CharMiss> pairs;
    std::size_t i = n, j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 &&
            at(i, j) == at(i - 1, j - 1) + (sent[i - 1] == typed[j - 1] ? 0u : 1u)) {
            pairs.push_back({sent[i - 1], typed[j - 1]});
            --i;
            --j;
        } else if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
            pairs.push_back({sent[i - 1], 0});
            --i;
        } else {
            pairs.push_back({0, typed[j - 1]});
            --j;
        }
    }
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

std::vector<CharMiss> call_misses(std::u16string_view typed, std::u16string_view sent) {
    std::vector<CharMiss> misses = aligned_copy(typed, sent);
    std::erase_if(misses, [](const CharMiss& p) { return p.sent == p.typed; });
    return misses;
}
