// Whatever a file or a caller holds, the band plays a band it can: every value is
// brought inside its range, the bandwidth to the nearest 50 Hz step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "band/conditions.h"

namespace {

TEST(BandConditions, ValuesOutsideTheirRangesAreBroughtInside) {
    struct Case {
        int bandwidth, expected_bandwidth;
        int rit, expected_rit;
        double snr, expected_snr;
        int qrn, expected_qrn;
        double spread, expected_spread;
    };
    // NaN compares false with every number, so a plain std::clamp would hand it back unchanged;
    // the fourth row expects the low end of the range instead, -10 for the SNR and 0 for the
    // spread.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each pair is a value and what it must become. 274 lies 24 from 250 and 26 from 300, so it
    // goes down; 275 is halfway and goes up.
    for (const Case& c : {
             Case{500, 500, 0, 0, 15, 15, 2, 2, 6, 6},
             Case{20, 100, -900, -500, -40, -10, -1, 0, -3, 0},
             Case{5000, 600, 900, 500, 200, 60, 9, 3, 50, 20},
             Case{274, 250, 120, 120, nan, -10, 3, 3, nan, 0},
             Case{275, 300, -500, -500, 0, 0, 0, 0, 20, 20},
         }) {
        BandConditions in;
        in.bandwidth_hz = c.bandwidth;
        in.rit_hz = c.rit;
        in.snr_db = c.snr;
        in.qrn_level = c.qrn;
        in.level_spread_db = c.spread;
        const BandConditions out = within_ranges(in);
        EXPECT_EQ(out.bandwidth_hz, c.expected_bandwidth) << c.bandwidth;
        EXPECT_EQ(out.rit_hz, c.expected_rit) << c.rit;
        EXPECT_EQ(out.snr_db, c.expected_snr) << c.snr;
        EXPECT_EQ(out.qrn_level, c.expected_qrn) << c.qrn;
        EXPECT_EQ(out.level_spread_db, c.expected_spread) << c.spread;
    }
}

TEST(BandConditions, QsbNamesReadBackAndStrangeOnesAreRefused) {
    for (Qsb q : {Qsb::off, Qsb::slow, Qsb::fast}) {
        Qsb back = Qsb::off;
        ASSERT_TRUE(qsb_from_name(qsb_name(q), back));
        EXPECT_EQ(back, q);
    }
    // Starts at neither the default nor slow, so a refused name that still wrote to its output
    // would show in the last check. A capital letter is enough for a refusal.
    Qsb kept = Qsb::fast;
    EXPECT_FALSE(qsb_from_name("Slow", kept));
    EXPECT_FALSE(qsb_from_name("", kept));
    EXPECT_EQ(kept, Qsb::fast);
}

}  // namespace
