// The timing judgement: a hand's habits (short dahs, cramped character gaps) show in
// the figures against the ideal, in dits of the speed asked for.
#include <gtest/gtest.h>

#include "key/generated_keying.h"
#include "key/send_decoder.h"
#include "key/timing_report.h"
#include "keyer/keyer.h"

namespace {

// Keys the text in the given style, decodes the marks and judges the timings. The decoder and the
// judgement both take their speed from style.wpm, so a figure is relative to the speed asked for,
// not to the one the hand really kept. The decoder is flushed after the last mark, before its
// timings are read.
key::TimingReport judge(const key::KeyingStyle& style, std::u16string_view text) {
    key::SendDecoder decoder(style.wpm);
    for (const key::Mark& m : key::generate_keying(text, style)) decoder.mark(m);
    decoder.flush();
    return key::judge_timing(decoder.timings(), Keyer::dot_samples_at(style.wpm));
}

}  // namespace

TEST(TimingReport, ShowsAHandsHabitsAgainstTheIdeal) {
    struct Case {
        const char* name;
        double dah, char_gap, word_gap;
    };
    const Case cases[] = {
        {"an even hand", 3, 3, 7},
        {"short dahs and cramped characters", 2.6, 2.2, 6},
        {"long dahs and wide words", 3.6, 3.4, 9},
    };
    for (const Case& c : cases) {
        key::KeyingStyle style;
        style.wpm = 25;
        style.dah_dits = c.dah;
        style.char_gap_dits = c.char_gap;
        style.word_gap_dits = c.word_gap;
        const auto r = judge(style, u"PARIS PARIS CQ TEST");
        using key::Timed;
        // Lengths are whole samples: 384 per dit at 25 wpm.
        EXPECT_NEAR(r[Timed::kDit].mean_dits, 1, 0.01) << c.name;
        // The tolerance of 0.01 dit is nearly 4 samples, enough for the rounding: 2.6 dits are
        // 998.4 samples, and 998 / 384 is 2.599.
        EXPECT_NEAR(r[Timed::kDah].mean_dits, c.dah, 0.01) << c.name;
        EXPECT_NEAR(r[Timed::kElementGap].mean_dits, 1, 0.01) << c.name;
        EXPECT_NEAR(r[Timed::kCharGap].mean_dits, c.char_gap, 0.01) << c.name;
        EXPECT_NEAR(r[Timed::kWordGap].mean_dits, c.word_gap, 0.01) << c.name;
        EXPECT_NEAR(r.dah_dit_ratio, c.dah, 0.01) << c.name;
        EXPECT_NEAR(r[Timed::kDah].spread_dits, 0, 0.01) << c.name;
        // Four words leave three gaps between them.
        EXPECT_EQ(r[Timed::kWordGap].count, 3u) << c.name;
        // Only gaps inside words count here: 4 + 4 + 1 + 3 for PARIS, PARIS, CQ and TEST.
        EXPECT_EQ(r[Timed::kCharGap].count, 12u) << c.name;
        // The ideal stays at 7 even where the hand keys 6 or 9.
        EXPECT_EQ(r[Timed::kWordGap].ideal_dits, 7) << c.name;
    }
}

TEST(TimingReport, SpreadGrowsWithJitter) {
    // Starts below zero so that the spread of 0 expected without jitter still passes the strict
    // comparison.
    double last = -1;
    for (double jitter : {0.0, 0.1, 0.3}) {
        key::KeyingStyle style;
        style.jitter = jitter;
        // The same seed in each round leaves jitter as the only setting that changes.
        style.seed = 9;
        const auto r = judge(style, u"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG");
        // Expected in turn are 0, about 0.058 and about 0.173 dit.
        const double spread = r[key::Timed::kDit].spread_dits;
        EXPECT_GT(spread, last) << jitter;
        // Even jitter within +-j has a spread of j / sqrt(3).
        EXPECT_NEAR(spread, jitter / 1.732, 0.03) << jitter;
        last = spread;
    }
}

TEST(TimingReport, NothingSentGivesNoFigures) {
    const auto r = key::judge_timing({}, 480);
    for (const auto& f : r.figures) {
        EXPECT_EQ(f.count, 0u);
        EXPECT_EQ(f.mean_dits, 0);
    }
    EXPECT_EQ(r.dah_dit_ratio, 0);
    // A dot length of 0 gives no unit to measure in, so even a timing that is present must not be
    // counted.
    EXPECT_EQ(key::judge_timing({{key::Timed::kDit, 480}}, 0).figures[0].count, 0u)
        << "no speed, no judgement";
}
