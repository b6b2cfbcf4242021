// A pile-up rendered in the band: repeatable from its seed, the band muted under the
// operator's CQ, and the callers heard at pitches of their own once it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "keyer/morse_table.h"
#include "pileup/morse_timing.h"
#include "pileup/pileup_sample.h"
#include "pileup/pitch_peaks.h"

namespace {

PileupSampleOptions quiet_band(int callers, std::uint64_t seed) {
    PileupSampleOptions o;
    o.callers = callers;
    o.seconds = 14;
    o.wpm = 30;
    o.conditions.snr_db = 40;
    o.conditions.qsb = Qsb::off;
    o.conditions.level_spread_db = 0;
    o.conditions.bandwidth_hz = 600;
    o.conditions.pitch_hz = 700;
    o.conditions.seed = seed;
    o.conditions.my_call = u"QX0DAH";
    return o;
}

using pitch_test::power_at;

TEST(PileupSample, SameSeedSameSound) {
    const auto a = render_pileup_sample(quiet_band(4, 5));
    EXPECT_EQ(a, render_pileup_sample(quiet_band(4, 5)));
    EXPECT_NE(a, render_pileup_sample(quiet_band(4, 6)));
    EXPECT_EQ(a.size(), 14u * 8000);
}

TEST(PileupSample, CallersAnswerTheCqAtPitchesOfTheirOwn) {
    std::vector<double> offsets;
    const auto s = render_pileup_sample(quiet_band(5, 9), &offsets);
    ASSERT_GE(offsets.size(), 4u);
    const double cq_end = morse_seconds(u"CQ TEST QX0DAH", 30);
    // Under the CQ only the sidetone, at the operator's pitch.
    const auto cq_from = std::size_t(0.5 * 8000), cq_to = std::size_t((cq_end - 0.5) * 8000);
    EXPECT_GT(power_at(s, cq_from, cq_to, 700), 100 * power_at(s, cq_from, cq_to, 550));
    // After it, the pitches within 300 Hz of the operator's that stand out: there is
    // one where each caller is. Callers within a few hertz of each other (zero-beat
    // callers, as on the air) are heard as one pitch between them.
    const auto from = std::size_t((cq_end + 0.1) * 8000), to = from + 2 * 8000;
    const std::vector<double> peaks = pitch_test::peaks(s, from, to, 400, 1000, 700);
    const auto pitches = pitch_test::heard_pitches(offsets);
    for (const auto& pitch : pitches)
        EXPECT_TRUE(pitch_test::peak_on(peaks, pitch)) << pitch.first << " to " << pitch.second;
    EXPECT_GE(peaks.size(), pitches.size());
}

// The band's fading reaches the pile-up: with QSB every caller fades, and the
// flutter setting makes its share (a quarter) of them flutter, so a pile-up sounds
// different with it unless none of its callers happens to be one of those. The CQ,
// the operator's own, is the same either way.
TEST(PileupSample, TheCallersFadeAndFlutterAsTheBandSays) {
    const double cq_end = morse_seconds(u"CQ TEST QX0DAH", 30);
    const auto callers_from = static_cast<std::ptrdiff_t>(cq_end * 8000);
    const auto differs = [&](const std::vector<std::int16_t>& a,
                             const std::vector<std::int16_t>& b) {
        EXPECT_TRUE(std::equal(a.begin(), a.begin() + callers_from, b.begin()));
        return !std::equal(a.begin() + callers_from, a.end(), b.begin() + callers_from);
    };
    int fading_differs = 0, flutter_differs = 0;
    const int seeds = 6;
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
        PileupSampleOptions plain = quiet_band(6, seed), fading = plain, fluttering = plain;
        fading.conditions.qsb = Qsb::fast;
        fluttering.conditions.flutter = true;
        const auto a = render_pileup_sample(plain);
        fading_differs += differs(a, render_pileup_sample(fading));
        flutter_differs += differs(a, render_pileup_sample(fluttering));
    }
    EXPECT_EQ(fading_differs, seeds);
    EXPECT_GE(flutter_differs, seeds - 2);
}

// The CQ is keyed at the speed asked for, over the whole range the command takes:
// the shortest distance from one element's start to the next is a dot and a gap, and
// every element of it is there (a slow CQ is longer than the band's tape was).
TEST(PileupSample, TheCqIsKeyedAtTheSpeedAskedFor) {
    std::size_t elements = 0;
    for (char16_t ch : Text(u"CQ TEST QX0DAH"))
        if (morse::in_table(ch)) elements += morse::morse_code(ch).size();
    for (const int wpm : {5, 12, 20, 60, 75}) {
        PileupSampleOptions o = quiet_band(4, 3);
        o.wpm = wpm;
        o.seconds = morse_seconds(u"CQ TEST QX0DAH", wpm);
        const auto s = render_pileup_sample(o);
        // Under the CQ the band is muted: between elements the sidetone is silent.
        std::vector<std::size_t> starts;
        std::size_t zeros = 40;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] != 0 && zeros >= 40) starts.push_back(i);
            zeros = s[i] == 0 ? zeros + 1 : 0;
        }
        ASSERT_GT(starts.size(), 20u) << wpm;
        std::size_t shortest = s.size();
        for (std::size_t k = 1; k < starts.size(); ++k)
            shortest = std::min(shortest, starts[k] - starts[k - 1]);
        EXPECT_EQ(shortest, 2u * 9600 / wpm) << wpm;
        EXPECT_EQ(starts.size(), elements) << wpm;
    }
}

}  // namespace
