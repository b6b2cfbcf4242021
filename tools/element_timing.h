#pragma once
// The keying's timing read back from samples: where each element starts (the zero
// sample before the first sound after a silence), the dot length, and how far each
// start-to-start interval is from a whole number of dots. In an exact keyer every
// element starts a whole number of dots after the last one; stretched gaps
// (Farnsworth, Wordsworth) are the exception, and show as intervals off the grid.
// Plain C++, for the tests and for the dw_element_timing command.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

namespace element_timing {

struct Timing {
    std::size_t elements = 0;
    long dot = 0;                    // samples; 0 when too few elements were found
    std::vector<long> intervals;     // start to start, in samples
    std::vector<long> off;           // each interval's distance from whole dots
    std::size_t exact() const {
        return static_cast<std::size_t>(std::count(off.begin(), off.end(), 0L));
    }
    long max_off() const { return off.empty() ? -1 : *std::max_element(off.begin(), off.end()); }
    bool all_exact() const { return dot > 0 && exact() == off.size(); }
};

// `min_gap` zeros end a tone: fewer are a sine's own zero crossings.
inline std::vector<long> element_starts(const std::vector<std::int16_t>& x, long min_gap = 40) {
    std::vector<long> starts;
    long zeros = min_gap;
    bool in_tone = false;
    for (long i = 0; i < static_cast<long>(x.size()); ++i) {
        if (x[static_cast<std::size_t>(i)] == 0) {
            if (++zeros >= min_gap) in_tone = false;
            continue;
        }
        if (!in_tone && zeros >= min_gap) {
            starts.push_back(i - 1);
            in_tone = true;
        }
        zeros = 0;
    }
    return starts;
}

inline Timing measure(const std::vector<std::int16_t>& x, long min_gap = 40) {
    Timing t;
    const std::vector<long> starts = element_starts(x, min_gap);
    t.elements = starts.size();
    for (std::size_t i = 1; i < starts.size(); ++i) t.intervals.push_back(starts[i] - starts[i - 1]);
    if (t.intervals.size() < 5) return t;
    // The shortest interval that comes often is a dot and the gap after it: two dots.
    std::map<long, int> counts;
    for (long v : t.intervals) ++counts[v];
    for (const auto& [v, n] : counts) {
        if (n >= 3) {
            t.dot = v / 2;
            break;
        }
    }
    if (t.dot <= 0) return t;
    for (long v : t.intervals) t.off.push_back(std::min(v % t.dot, t.dot - v % t.dot));
    return t;
}

}  // namespace element_timing
