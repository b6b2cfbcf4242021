// The repository's own timing checker: it finds the dot of a keying and every start
// that is off the whole-dot grid, so a check built on it can fail.
#include <gtest/gtest.h>

#include "tools/element_timing.h"

namespace {

// A keying of tones (+dots) and gaps (-dots), `dot` samples a dot, with a sine-like
// tone that crosses zero now and then as a real one does.
std::vector<std::int16_t> keyed(const std::vector<int>& pattern, int dot, int nudge_at = -1,
                                int nudge = 0) {
    std::vector<std::int16_t> x(100, 0);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const int n = std::abs(pattern[i]) * dot + (static_cast<int>(i) == nudge_at ? nudge : 0);
        for (int k = 0; k < n; ++k)
            x.push_back(pattern[i] > 0 ? static_cast<std::int16_t>(k % 20 == 10 ? 0 : 3000) : 0);
    }
    x.insert(x.end(), 100, 0);
    return x;
}

TEST(ElementTiming, FindsTheDotAndEveryStartOffTheGrid) {
    // "PARIS": .--. .- .-. .. ...
    const std::vector<int> paris = {1, -1, 3, -1, 3, -1, 1, -3, 1, -1, 3, -3, 1, -1, 3,
                                    -1, 1, -3, 1, -1, 1, -3, 1, -1, 1, -1, 1};
    struct Case {
        const char* name;
        int nudge_at, nudge;
        bool exact;
    } cases[] = {
        {"exact", -1, 0, true},
        {"a character gap 5 samples long", 7, 5, false},
        {"an element 1 sample short", 4, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const element_timing::Timing t = element_timing::measure(keyed(paris, 240, c.nudge_at, c.nudge));
        EXPECT_EQ(t.elements, 14u);
        EXPECT_EQ(t.dot, 240);
        EXPECT_EQ(t.all_exact(), c.exact) << t.max_off();
        EXPECT_EQ(t.max_off(), std::abs(c.nudge));
    }
    EXPECT_EQ(element_timing::measure(keyed({1, -1, 1}, 240)).dot, 0) << "too few to tell";
}

}  // namespace
