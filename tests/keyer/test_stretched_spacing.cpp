// Farnsworth and Wordsworth gaps: the sample counts against the formula, and the
// keyer's own spacing untouched when neither is chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "keyer/morse_table.h"
#include "keyer/stretched_spacing.h"
#include "keyer_rig.h"

namespace {

// The formula as it is usually written, in seconds, turned into samples.
double word_spacing_samples(int c, int s) {
    return 8000.0 * (60.0 / s - 37.2 / c);
}

struct Expected {
    long char_gap;
    long word_gap;
};

Expected by_formula(StretchKind kind, int c, int s) {
    const long dot = 9600 / c;
    if (s >= c) return {3 * dot, 7 * dot};
    const double spacing = word_spacing_samples(c, s);
    if (kind == StretchKind::kFarnsworth)
        return {std::lround(3 * spacing / 19), std::lround(7 * spacing / 19)};
    return {3 * dot, std::lround(spacing - 12 * 9600.0 / c)};
}

}  // namespace

TEST(StretchedSpacing, GapsWorkedOutByHand) {
    struct Case {
        StretchKind kind;
        int c, s;
        std::int32_t char_gap, word_gap;
    };
    const Case cases[] = {
        // 25 wpm characters heard at 12: a word's spacing is 28,096 samples.
        {StretchKind::kFarnsworth, 25, 12, 4436, 10351},
        {StretchKind::kWordsworth, 25, 12, 1152, 23488},
        {StretchKind::kFarnsworth, 18, 5, 12547, 29277},
        {StretchKind::kWordsworth, 18, 7, 1599, 45638},
        {StretchKind::kFarnsworth, 13, 8, 5859, 13671},
        // Not slower than the characters: plain 3 and 7 dots.
        {StretchKind::kFarnsworth, 20, 20, 1440, 3360},
        {StretchKind::kWordsworth, 20, 30, 1440, 3360},
        // Below the lowest effective speed counts as the lowest.
        {StretchKind::kFarnsworth, 75, 1, 14531, 33907},
        {StretchKind::kNone, 25, 12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " " << c.c << "/" << c.s);
        const StretchedSpacing got = stretched_spacing(c.kind, c.c, c.s);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.char_gap, c.char_gap);
        EXPECT_EQ(got.word_gap, c.word_gap);
    }
}

TEST(StretchedSpacing, RenderedLengthsFollowTheFormulaAtEverySpeedPair) {
    // Every character speed the program offers against every effective speed below
    // it: a keyed character ends after its gap, a space adds what turns that gap
    // into a word gap, and "PARIS " lasts one word at the effective speed within
    // what the whole-sample dot of the character speed leaves over.
    for (StretchKind kind : {StretchKind::kFarnsworth, StretchKind::kWordsworth}) {
        for (int c = 5; c <= 75; c += 7) {
            for (int s = lowest_effective_wpm(kind); s <= c + 1; s += 3) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " " << c << "/" << s);
                KeyerRig rig;
                rig.set_sound(c, 700);
                rig.keyer.stretch = stretched_spacing(kind, c, s);
                const Expected want = by_formula(kind, c, s);
                const long dot = 9600 / c;

                const auto e = rig.render(u'E');
                ASSERT_EQ(static_cast<long>(e.size()), dot + want.char_gap);
                std::vector<std::int16_t> tone(static_cast<std::size_t>(dot));
                std::int32_t p = 0;
                rig.keyer.render_tone(tone.data(), tone.size(), p, static_cast<std::int32_t>(dot));
                EXPECT_TRUE(std::equal(tone.begin(), tone.end(), e.begin()));
                EXPECT_TRUE(std::all_of(e.begin() + dot, e.end(), [](auto v) { return v == 0; }));

                const auto space = rig.render(u' ');
                ASSERT_EQ(static_cast<long>(space.size()), want.word_gap - want.char_gap);
                EXPECT_TRUE(std::all_of(space.begin(), space.end(), [](auto v) { return v == 0; }));

                long word = 0;
                for (char16_t ch : std::u16string_view(u"PARIS "))
                    word += static_cast<long>(rig.render(ch).size());
                // Samples the whole-sample dot loses against 9600 / c over the
                // dot lengths keyed at the character speed.
                const int at_char_speed = kind == StretchKind::kFarnsworth ? 31 : 31 + 12;
                const double lost = at_char_speed * (9600.0 / c - static_cast<double>(dot));
                // Each of the word's five gaps is rounded to the nearest sample.
                if (s < c)
                    EXPECT_NEAR(static_cast<double>(word) + lost, 480000.0 / s, 5 * 0.5);
                else
                    EXPECT_EQ(word, 50 * dot);
            }
        }
    }
}

TEST(StretchedSpacing, NoneLeavesTheSpacingChoiceSampleIdentical) {
    for (int spacing = -1; spacing <= 2; ++spacing) {
        KeyerRig plain, cleared;
        plain.set_sound(22, 650, spacing);
        cleared.set_sound(22, 650, spacing);
        cleared.keyer.stretch = stretched_spacing(StretchKind::kFarnsworth, 22, 9);
        cleared.keyer.stretch = stretched_spacing(StretchKind::kNone, 22, 9);
        for (char16_t ch = 0; ch < 128; ++ch)
            ASSERT_EQ(plain.render(ch), cleared.render(ch))
                << static_cast<int>(ch) << " " << spacing;
    }
}
