// The receiver judged on tones rendered through it: where its response is 3 dB and
// 40 dB down for every bandwidth, and that the RIT moves what it hears.
#include <gtest/gtest.h>

#include <cmath>

#include "band/receiver.h"
#include "band_signals.h"

namespace {

constexpr double pi = 3.141592653589793;

// Level in dB of a steady tone at `hz` through the receiver, relative to its input.
double response_db(Receiver& rx, double hz, int* zero_crossings = nullptr) {
    constexpr std::size_t n = 16000, settle = 4000;
    std::vector<float> in(n), out(n);
    for (std::size_t i = 0; i < n; ++i)
        in[i] = static_cast<float>(0.5 * std::sin(2 * pi * hz * static_cast<double>(i) / 8000));
    rx.process(in.data(), nullptr, out.data(), n);
    if (zero_crossings) {
        *zero_crossings = 0;
        for (std::size_t i = settle + 1; i < n; ++i)
            if ((out[i - 1] < 0) != (out[i] < 0)) ++*zero_crossings;
    }
    return db(rms(out, settle) / rms(in, settle));
}

// The offset from the centre at which the response falls `drop` dB below the
// centre's, found to within 0.5 Hz by halving between `lo` (less down) and `hi`.
double offset_where_down(int pitch, int bw, double drop, double side, double lo, double hi) {
    const auto down = [&](double off) {
        Receiver rx;
        rx.tune(pitch, 0, bw);
        return response_db(rx, pitch + side * off);
    };
    const double limit = down(0) - drop;
    while (hi - lo > 0.5) {
        const double mid = (lo + hi) / 2;
        (down(mid) < limit ? hi : lo) = mid;
    }
    return (lo + hi) / 2;
}

class FilterEdges : public ::testing::TestWithParam<int> {};

TEST_P(FilterEdges, ThreeDbAtHalfTheWidthFortyDbWithinOnePointTwoWidths) {
    const int bw = GetParam();
    for (double side : {-1.0, 1.0}) {
        const double three = offset_where_down(700, bw, 3.0, side, 0, bw);
        EXPECT_NEAR(three, bw / 2.0, 0.05 * bw) << "bw " << bw << " side " << side;
        // Below the pitch the search stops short of 0 Hz.
        const double far = side > 0 ? 2.0 * bw : std::min(2.0 * bw, 690.0);
        const double forty = offset_where_down(700, bw, 40.0, side, bw / 2.0, far);
        EXPECT_LE(forty, 1.2 * bw) << "bw " << bw << " side " << side;
        EXPECT_GT(forty, 0.6 * bw) << "bw " << bw << " side " << side;
    }
    // And it stays down beyond: nothing comes back further out.
    for (double off : {1.5, 2.0, 3.0}) {
        Receiver rx;
        rx.tune(700, 0, bw);
        EXPECT_LT(response_db(rx, 700 + off * bw), -40) << "bw " << bw << " at " << off;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FilterEdges,
                         ::testing::Values(100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600));

TEST(Receiver, ThePassbandGainRisesAsTheFilterNarrows) {
    // The make-up gain that holds the noise steady: sqrt(500 / bandwidth).
    Receiver wide, narrow;
    wide.tune(700, 0, 500);
    narrow.tune(700, 0, 125);
    EXPECT_NEAR(response_db(wide, 700), 0.0, 0.2);
    EXPECT_NEAR(response_db(narrow, 700), db(2.0), 0.2);
}

TEST(Receiver, RitMovesWhatTheFilterHearsToThePitch) {
    struct Case {
        int rit;
    };
    for (Case c : {Case{300}, Case{-250}, Case{500}, Case{-500}}) {
        Receiver rx;
        rx.tune(700, c.rit, 200);
        int crossings = 0;
        // The station at pitch + RIT is heard at full level, at the pitch.
        EXPECT_NEAR(response_db(rx, 700 + c.rit, &crossings), db(std::sqrt(2.5)), 0.3) << c.rit;
        // 12000 samples of a 700 Hz tone cross zero 2100 times.
        EXPECT_NEAR(crossings, 2100, 4) << c.rit;
        // What sat at the pitch is now far outside the filter.
        Receiver again;
        again.tune(700, c.rit, 200);
        EXPECT_LT(response_db(again, 700), -40) << c.rit;
    }
}

}  // namespace
