// The practice text rendered without a device: the keyer's own characters between a
// lead-in and a closing silence, at the settings and loudness draw Send uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fakes/fake_random.h"
#include "practice/practice_render.h"

namespace {

std::size_t first_sound(const std::vector<std::int16_t>& s) {
    return static_cast<std::size_t>(
        std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; }) - s.begin());
}

std::size_t silent_tail(const std::vector<std::int16_t>& s) {
    return static_cast<std::size_t>(
        std::find_if(s.rbegin(), s.rend(), [](std::int16_t v) { return v != 0; }) - s.rbegin());
}

std::vector<std::int16_t> render(const Text& text, const PracticeSound& sound, std::uint32_t draw) {
    FakeRandom random{draw};
    PracticeRender r(text, sound, random);
    return r.all();
}

TEST(PracticeRender, SilenceBeforeAndAfterTheCharacters) {
    const auto s = render(u"EE", PracticeSound{}, 0);
    // 20 wpm: a dot of 480 samples; E is dot + one dot of silence + the closing gap of 2.
    const std::size_t per_e = 480 * 4;
    ASSERT_EQ(s.size(), 4000 + 2 * per_e + 8000);
    // A tone starts at phase 0 and rises softly, and ends the same way.
    EXPECT_GT(first_sound(s), 4000u);
    EXPECT_LT(first_sound(s), 4000u + 32);
    EXPECT_GE(silent_tail(s), 8000u + 3 * 480);
    EXPECT_LT(silent_tail(s), 8000u + 3 * 480 + 32);
}

TEST(PracticeRender, LoudnessIsOneDrawAsForPractice) {
    for (std::uint32_t draw : {0u, 7u}) {
        FakeRandom random{draw};
        PracticeSound sound;
        sound.volume = 4;
        PracticeRender r(u"T", sound, random);
        EXPECT_EQ(random.asked(), (std::vector<std::uint32_t>{8}));
        EXPECT_EQ(r.tone_level(), 4.0L / (draw + 8));
        const auto s = r.all();
        const int peak = std::abs(*std::max_element(
            s.begin(), s.end(), [](int a, int b) { return std::abs(a) < std::abs(b); }));
        EXPECT_NEAR(peak, 4.0 / (draw + 8) * 32767, 2) << draw;
    }
}

// Values outside the controls' ranges are held at the nearer bound, as the spin
// boxes, the spacing box and the slider hold them.
TEST(PracticeRender, SettingsOutsideTheRangesAreClamped) {
    struct Case {
        PracticeSound given, same_as;
    } cases[] = {
        {{1, 700, 0, 1}, {5, 700, 0, 1}},    {{200, 700, 0, 1}, {75, 700, 0, 1}},
        {{20, 100, 0, 1}, {20, 600, 0, 1}},  {{20, 5000, 0, 1}, {20, 900, 0, 1}},
        {{20, 700, -3, 1}, {20, 700, 0, 1}}, {{20, 700, 9, 1}, {20, 700, 2, 1}},
        {{20, 700, 0, -1}, {20, 700, 0, 0}}, {{20, 700, 0, 99}, {20, 700, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.given.wpm << " wpm " << c.given.pitch_hz << " Hz spacing "
                     << c.given.spacing_index << " volume " << c.given.volume);
        EXPECT_EQ(render(u"PARIS?", c.given, 3), render(u"PARIS?", c.same_as, 3));
    }
}

// The characters are the keyer's own, checked against what Morse timing and a sine
// of known pitch and level say they must be: every element where its dot length puts
// it, silence exactly zero, each tone a 810 Hz sine at the drawn loudness that starts
// at phase 0 and rises and falls over 32 samples, and the text upper-cased as Send
// upper-cases it.
TEST(PracticeRender, CharactersAreTheKeyersRendering) {
    PracticeSound sound{33, 810, 2, 6};
    const Text box = u"cq de w5ab\r\n5nn =";
    const auto s = render(box, sound, 5);

    // CQ DE W5AB, a line break (two characters without a sign), 5NN =.
    const char* const codes[] = {"-.-.", "--.-", "", "-..",   ".",  "",   ".--", ".....", ".-",
                                 "-...", "",     "", ".....", "-.", "-.", "",    "-...-"};
    const std::size_t dot = 290;           // 9600 / 33
    const std::size_t closing = 8 * dot;   // Long spacing: 6 dots more than the 2
    const double peak = 6.0 / 13 * 32767;  // volume 6 over (draw 5 + 8)
    const double pi = 3.14159265358979323846;

    std::size_t at = 0, tones = 0;
    const auto expect_silence = [&](std::size_t n) {
        ASSERT_LE(at + n, s.size());
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(s[at + i], 0) << "sample " << at + i;
        at += n;
    };
    const auto expect_tone = [&](std::size_t n) {
        ASSERT_LE(at + n, s.size());
        for (std::size_t i = 0; i < n; ++i) {
            double want = peak * std::sin(2 * pi * 810.0 * static_cast<double>(i) / 8000.0);
            // Softened edges: each step keeps 8/9 of the sample, whole numbers only.
            const std::size_t steps = i < 31 ? 32 - i : i + 32 >= n ? i + 34 - n : 0;
            want *= std::pow(8.0 / 9.0, static_cast<double>(steps));
            const double slack = steps > 0 ? 10 : 4;  // table step and integer rounding
            ASSERT_NEAR(s[at + i], want, slack) << "sample " << i << " of tone " << tones;
        }
        at += n;
        ++tones;
    };

    expect_silence(4000);
    for (const char* code : codes) {
        for (const char* e = code; *e; ++e) {
            expect_tone(*e == '-' ? 3 * dot : dot);
            expect_silence(dot);
        }
        expect_silence(closing);
    }
    expect_silence(8000);
    EXPECT_EQ(at, s.size());
    EXPECT_EQ(tones, 40u);
    // The first samples of the first dash, away from its rising edge: 810 Hz is 0.10125
    // of a cycle a sample, so sample 40 is 4.05 cycles in.
    EXPECT_NEAR(s[4000 + 40], peak * std::sin(2 * pi * 4.05), 4);
    EXPECT_NEAR(s[4000 + 45], peak * std::sin(2 * pi * 4.55625), 4);
}

// The length is known before rendering, for every kind of character: signs, a blank,
// a character without a sign, one outside the table, and letters in either case.
TEST(PracticeRender, TotalSamplesAreKnownBeforehand) {
    struct Case {
        Text text;
        PracticeSound sound;
    } cases[] = {
        {u"", PracticeSound{}},
        {u"PARIS PARIS", PracticeSound{}},
        {u"cq de w5ab\r\n5nn = \"x\" \u00e9\u4e2d", PracticeSound{33, 810, 2, 6}},
        {u"0,0,", PracticeSound{5, 600, 2, 10}},
    };
    for (Case& c : cases) {
        FakeRandom random{1};
        PracticeRender r(c.text, c.sound, random);
        const std::uint64_t total = r.total_samples();
        EXPECT_EQ(total, r.all().size()) << c.text.size() << " characters";
    }
}

TEST(PracticeRender, ProgressCountsCharacters) {
    FakeRandom random;
    PracticeRender r(u"ABC", PracticeSound{}, random);
    EXPECT_EQ(r.characters(), 3u);
    std::vector<std::size_t> done;
    std::vector<std::int16_t> piece;
    while (r.next(piece)) done.push_back(r.characters_done());
    EXPECT_EQ(done, (std::vector<std::size_t>{0, 1, 2, 3, 3}));
}

}  // namespace

TEST(PracticeRender, FarnsworthAndWordsworthGapsInPlaceOfTheSpacing) {
    // 25 wpm characters (a dot of 384 samples) heard at 12 wpm.
    const struct {
        StretchKind kind;
        std::size_t char_gap, word_gap;
    } cases[] = {
        {StretchKind::kFarnsworth, 4436, 10351},
        {StretchKind::kWordsworth, 3 * 384, 23488},
    };
    for (const auto& c : cases) {
        PracticeSound sound;
        sound.wpm = 25;
        sound.spacing_index = 2;  // the spacing choice does not count then
        sound.stretch = c.kind;
        sound.effective_wpm = 12;
        const auto s = render(u"EE E", sound, 0);
        const std::size_t e = 384 + c.char_gap;
        EXPECT_EQ(s.size(), 4000 + 3 * e + (c.word_gap - c.char_gap) + 8000)
            << static_cast<int>(c.kind);
    }
}
