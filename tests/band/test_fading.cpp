// Fading judged on the gains it produces: the depth of the fades (percentiles of a
// near-Rayleigh gain) and how often they come, for each QSB choice and for flutter.
#include <gtest/gtest.h>

#include "band/fading.h"
#include "band_signals.h"

namespace {

constexpr int rate = 8000;

// The gain, in dB, of `stations` stations each heard for `seconds`, every 8th sample.
std::vector<double> gains_db(Qsb qsb, double flutter_hz, int stations, int seconds,
                             int* fades = nullptr) {
    std::vector<double> all;
    int total_fades = 0;
    for (int s = 0; s < stations; ++s) {
        Fading f(BandRandom::stream(42, static_cast<std::uint64_t>(s)), qsb, flutter_hz);
        std::vector<double> one;
        for (int i = 0; i < seconds * rate; ++i) {
            const double g = f.next();
            if (i % 8 == 0) one.push_back(db(std::max(g, 1e-9)));
        }
        total_fades += count_fades(one);
        all.insert(all.end(), one.begin(), one.end());
    }
    if (fades) *fades = total_fades;
    return all;
}

struct QsbCase {
    Qsb qsb;
    double min_fades_per_minute, max_fades_per_minute;
};

class QsbDepthAndRate : public ::testing::TestWithParam<QsbCase> {};

TEST_P(QsbDepthAndRate, LooksLikeHfFading) {
    const QsbCase c = GetParam();
    constexpr int stations = 12, seconds = 300;
    int fades = 0;
    const std::vector<double> g = gains_db(c.qsb, 0, stations, seconds, &fades);
    // Rayleigh: about -9.8 dB at the 10th percentile and +3.6 dB at the 90th.
    EXPECT_NEAR(percentile(g, 0.10), -9.5, 1.5);
    EXPECT_NEAR(percentile(g, 0.90), 3.8, 1.0);
    const double per_minute = fades / (stations * seconds / 60.0);
    EXPECT_GE(per_minute, c.min_fades_per_minute);
    EXPECT_LE(per_minute, c.max_fades_per_minute);
}

// One fade every 2 to 10 s in all; slow QSB at the slow end, fast at the quick end.
INSTANTIATE_TEST_SUITE_P(Choices, QsbDepthAndRate,
                         ::testing::Values(QsbCase{Qsb::slow, 6, 12}, QsbCase{Qsb::fast, 12, 30}));

TEST(Fading, OffIsAFixedGainOfOne) {
    Fading f(BandRandom(7), Qsb::off, 0);
    for (int i = 0; i < 10 * rate; ++i) ASSERT_EQ(f.next(), 1.0);
}

TEST(Fading, FlutterFadesThreeToThirtyTimesASecond) {
    for (double hz : {3.0, 10.0, 30.0}) {
        int fades = 0;
        const int seconds = 60;
        gains_db(Qsb::off, hz, 4, seconds, &fades);
        const double per_second = fades / (4.0 * seconds);
        EXPECT_GT(per_second, 0.6 * hz) << hz;
        EXPECT_LT(per_second, 1.4 * hz) << hz;
    }
}

TEST(Fading, SameStreamSameGains) {
    Fading a(BandRandom::stream(5, 9), Qsb::fast, 12);
    Fading b(BandRandom::stream(5, 9), Qsb::fast, 12);
    Fading other(BandRandom::stream(6, 9), Qsb::fast, 12);
    bool differs = false;
    for (int i = 0; i < 5 * rate; ++i) {
        const double x = a.next();
        ASSERT_EQ(x, b.next());
        differs = differs || x != other.next();
    }
    EXPECT_TRUE(differs);
}

}  // namespace
