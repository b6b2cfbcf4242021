// The practice text rendered without a device: the keyer's own characters between a
// lead-in and a closing silence, at the settings and loudness draw Send uses.
#include <gtest/gtest.h>

#include <algorithm>

#include "fakes/fake_event_pump.h"
#include "fakes/fake_random.h"
#include "fakes/recording_robot_text.h"
#include "fakes/virtual_wave_out.h"
#include "keyer/keyer.h"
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

// The characters are the keyer's own: a keyer set up as the window sets it up for
// Send renders the same samples, with the text upper-cased as Send upper-cases it.
TEST(PracticeRender, CharactersAreTheKeyersRendering) {
    PracticeSound sound{33, 810, 2, 6};
    const Text box = u"cq de w5ab\r\n5nn =";
    const auto s = render(box, sound, 5);

    VirtualWaveOut device;
    FakeEventPump pump;
    FakeRandom random{5};
    RecordingRobotText robot;
    Keyer keyer(device, random, pump, robot);
    keyer.spacing_dots = 6;
    keyer.volume_position = 6;
    keyer.f = 810;
    keyer.build_sine_table();
    keyer.dot_samples = 9600 / 33;
    std::vector<std::int16_t> expected(4000, 0), buf(Keyer::buffer_samples);
    for (char16_t ch : upper_ascii(box)) {
        const auto n = keyer.render_char(buf.data(), buf.size(), ch) / 2;
        expected.insert(expected.end(), buf.begin(), buf.begin() + n);
    }
    expected.insert(expected.end(), 8000, 0);
    EXPECT_EQ(s, expected);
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
