#include "history/confusion.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The steps the alignment may keep at once, a byte each: a copy of a few minutes is
// aligned whole, exactly as the edit distance has it, and a copy of half an hour at
// a high speed too, as long as it is not mostly wrong. Beyond that the copy is aligned
// piece by piece (each piece exactly), in time and memory that grow with its length.
constexpr std::size_t kMostSteps = std::size_t{1} << 24;
// The narrowest band tried first, and the pieces of a copy too long for any band.
constexpr std::size_t kFirstBand = 16;
constexpr std::size_t kPiece = 256;

enum Step : unsigned char { kBoth, kSentOnly, kTypedOnly };

// Steps a band of half-width w around the diagonal holds, at most (its two rows of
// distances take 8 bytes a typed character beside them).
std::size_t band_steps(std::size_t n, std::size_t m, std::size_t w) {
    return (n + 1) * std::min(m + 1, 2 * w + 1);
}

// The alignment within the band |i - j| <= w, where i counts the sent characters and
// j the typed ones; `distance` is its number of edits. Once that is at most w it is the
// shortest there is, and the same the whole table would give: every path of d edits
// keeps within d of the diagonal. Of equally short explanations the walk back prefers
// a misread over a character left out, and that over one added: the one an operator
// most often makes.
std::vector<CharMiss> banded(std::u16string_view sent, std::u16string_view typed, std::size_t w,
                             std::size_t* distance) {
    const std::size_t n = sent.size();
    const std::size_t m = typed.size();
    constexpr std::uint32_t kFar = std::numeric_limits<std::uint32_t>::max() / 2;
    const auto lo = [&](std::size_t i) { return i > w ? i - w : 0; };
    const auto hi = [&](std::size_t i) { return std::min(m, i + w); };
    std::vector<std::size_t> row_start(n + 2);
    for (std::size_t i = 0; i <= n; ++i)
        row_start[i + 1] = row_start[i] + (hi(i) >= lo(i) ? hi(i) - lo(i) + 1 : 0);
    std::vector<unsigned char> steps(row_start[n + 1]);
    // d[i][j] for the row before and this one, each indexed by j itself.
    std::vector<std::uint32_t> before(m + 1, kFar), now(m + 1, kFar);
    for (std::size_t i = 0; i <= n; ++i) {
        const std::size_t a = lo(i), b = hi(i);
        if (i > 0 && a > 0) now[a - 1] = kFar;
        for (std::size_t j = a; j <= b; ++j) {
            std::uint32_t best;
            Step step;
            if (i == 0 && j == 0) {
                best = 0;
                step = kBoth;
            } else {
                const std::uint32_t both =
                    i > 0 && j > 0 ? before[j - 1] + (sent[i - 1] == typed[j - 1] ? 0u : 1u) : kFar;
                const std::uint32_t sent_only = i > 0 ? before[j] + 1 : kFar;
                const std::uint32_t typed_only = j > 0 ? now[j - 1] + 1 : kFar;
                best = std::min({both, sent_only, typed_only});
                step = best == both ? kBoth : best == sent_only ? kSentOnly : kTypedOnly;
            }
            now[j] = best;
            steps[row_start[i] + (j - a)] = step;
        }
        if (b + 1 <= m) now[b + 1] = kFar;
        std::swap(before, now);
    }
    *distance = before[m];

    std::vector<CharMiss> pairs;
    pairs.reserve(std::max(n, m));
    std::size_t i = n, j = m;
    while (i > 0 || j > 0) {
        switch (steps[row_start[i] + (j - lo(i))]) {
            case kBoth:
                pairs.push_back({sent[i - 1], typed[j - 1]});
                --i;
                --j;
                break;
            case kSentOnly:
                pairs.push_back({sent[i - 1], 0});
                --i;
                break;
            default:
                pairs.push_back({0, typed[j - 1]});
                --j;
                break;
        }
    }
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

std::vector<CharMiss> align(std::u16string_view sent, std::u16string_view typed) {
    const std::size_t n = sent.size();
    const std::size_t m = typed.size();
    const std::size_t whole = std::max(n, m);
    const std::size_t apart = n > m ? n - m : m - n;
    std::vector<CharMiss> found;
    for (std::size_t w = std::max(apart, kFirstBand);; w = std::min(2 * w, whole)) {
        if (band_steps(n, m, w) + 8 * (m + 1) > kMostSteps) break;
        std::size_t distance = 0;
        found = banded(sent, typed, w, &distance);
        if (distance <= w || w >= whole) return found;
    }
    // The widest band that fit found an alignment, though perhaps not the shortest.
    if (!found.empty()) return found;
    // Too long and too different for any band: pieces of each, in step.
    const std::size_t pieces = (whole + kPiece - 1) / kPiece;
    std::vector<CharMiss> pairs;
    pairs.reserve(whole);
    for (std::size_t p = 0; p < pieces; ++p) {
        const std::size_t s0 = n * p / pieces, s1 = n * (p + 1) / pieces;
        const std::size_t t0 = m * p / pieces, t1 = m * (p + 1) / pieces;
        const std::vector<CharMiss> part =
            align(sent.substr(s0, s1 - s0), typed.substr(t0, t1 - t0));
        pairs.insert(pairs.end(), part.begin(), part.end());
    }
    return pairs;
}

}  // namespace

std::vector<CharMiss> aligned_copy(std::u16string_view typed_in, std::u16string_view sent_in) {
    return align(upper_ascii(sent_in), upper_ascii(typed_in));
}

std::vector<CharMiss> call_misses(std::u16string_view typed, std::u16string_view sent) {
    std::vector<CharMiss> misses = aligned_copy(typed, sent);
    std::erase_if(misses, [](const CharMiss& p) { return p.sent == p.typed; });
    return misses;
}
