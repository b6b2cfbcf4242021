// The static judged on what it renders: bursts of crashes every few seconds, none
// longer than about a second, and between them only clicks far below the crashes.
#include <gtest/gtest.h>

#include <complex>
#include <vector>

#include "band/qrn.h"

namespace {

struct Bursts {
    int count = 0;
    double longest_s = 0;
};

// 20 ms windows; a burst is a run of windows louder than 0.3 of the crash size,
// after at least 300 ms without one.
Bursts measure(int level, double seconds, std::uint64_t seed) {
    Qrn qrn(BandRandom::stream(seed, 2), level);
    const auto n = static_cast<std::size_t>(seconds * 8000);
    std::vector<std::complex<float>> x(n);
    qrn.add_to(x.data(), n);
    const double threshold = 0.3 * Qrn::crash_amplitude(level);
    constexpr std::size_t win = 160;
    Bursts b;
    int quiet = 1000, loud = 0;
    for (std::size_t i = 0; i + win <= n; i += win) {
        double p = 0;
        for (std::size_t k = i; k < i + win; ++k) p += std::norm(x[k]);
        if (std::sqrt(p / win) > threshold) {
            if (loud == 0 && quiet >= 15) ++b.count;
            ++loud;
            b.longest_s = std::max(b.longest_s, loud * 0.02);
            quiet = 0;
        } else {
            ++quiet;
            if (quiet >= 15) loud = 0;
        }
    }
    return b;
}

TEST(Qrn, BurstsOfCrashesComeEveryFewSecondsAndLastUpToASecond) {
    for (int level = 1; level <= 3; ++level) {
        constexpr double seconds = 600;
        const Bursts b = measure(level, seconds, 17);
        const double expected = seconds / Qrn::mean_burst_interval_s(level);
        EXPECT_GT(b.count, 0.8 * expected) << "level " << level;
        EXPECT_LT(b.count, 1.2 * expected) << "level " << level;
        // Up to a second, and a crash dying away after it.
        EXPECT_LE(b.longest_s, 1.25) << "level " << level;
        // "Every few seconds": heavier static comes more often.
        EXPECT_GT(Qrn::mean_burst_interval_s(level), 2.0);
        EXPECT_LT(Qrn::mean_burst_interval_s(level), 7.0);
    }
    EXPECT_LT(Qrn::mean_burst_interval_s(3), Qrn::mean_burst_interval_s(1));
}

TEST(Qrn, LevelZeroAddsNothing) {
    Qrn qrn(BandRandom(1), 0);
    std::vector<std::complex<float>> x(80000, {0.25f, -0.5f});
    qrn.add_to(x.data(), x.size());
    for (const auto& s : x) ASSERT_EQ(s, std::complex<float>(0.25f, -0.5f));
}

}  // namespace
