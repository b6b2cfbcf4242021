// The synthesis checked against values computed here by straightforward formulas:
// the sine table against a quadruple-precision sine, the tone samples against the
// integer phase and the softening steps, characters against their codes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "keyer/morse_table.h"
#include "keyer_rig.h"

namespace {

using Quad = __float128;

// sin(2*pi*i/32768) to about 30 digits: the angle is reduced by the quadrant of the
// whole index, so the series only ever sees angles below pi/2.
Quad quad_sine_of_index(int i) {
    const Quad pi = static_cast<Quad>(3.141592653589793) + static_cast<Quad>(1.2246467991473532e-16);
    const int quadrant = i / 8192;
    const Quad x = 2 * pi * (i % 8192) / 32768;
    const bool use_cos = quadrant % 2 == 1;
    // sin x = x - x^3/3! + ...; cos x = 1 - x^2/2! + ...
    Quad term = use_cos ? Quad(1) : x;
    Quad sum = term;
    for (int k = 1; k <= 24; ++k) {  // (pi/2)^50 / 50! is far below what matters
        const int a = use_cos ? 2 * k - 1 : 2 * k;
        term = -term * x * x / (a * (a + 1));
        sum += term;
    }
    return quadrant >= 2 ? -sum : sum;
}

// The 30-bit phase step for a whole number of hertz, rounded half to even, in integers.
std::int64_t phase_step_of(std::int64_t hz) {
    const std::int64_t num = hz * 1073741824;
    std::int64_t q = num / 8000;
    const std::int64_t rem = num % 8000;
    if (rem * 2 > 8000 || (rem * 2 == 8000 && q % 2 == 1)) ++q;
    return q;
}

std::int16_t softened(std::int16_t a, int steps) {
    int v = a;
    for (int k = 0; k < steps; ++k) v = static_cast<int>(std::trunc(v * 8.0 / 9.0));
    return static_cast<std::int16_t>(v);
}

}  // namespace

TEST(SineTable, MatchesAnIndependentSineAtEveryLoudness) {
    struct Case {
        int volume;
        std::uint32_t draw;
    };
    const Case cases[] = {{1, 0}, {1, 7}, {1, 6}, {3, 6}, {4, 0}, {5, 6}, {8, 0}, {9, 0}, {10, 0}, {10, 7}};
    for (const Case& c : cases) {
        KeyerRig rig;
        rig.set_sound(20, 700, 0, c.volume, c.draw);
        EXPECT_EQ(rig.random.asked().back(), 8u) << "a fresh draw below 8 on every build";
        // The loudness factor in extended precision, as the table is defined.
        const long double level = static_cast<long double>(c.volume) / (c.draw + 8);
        const long double peak = level * 32767.0L;
        EXPECT_EQ(rig.keyer.tone_level(), level);
        const auto& table = rig.keyer.sine_table();
        ASSERT_EQ(table.size(), 32768u);
        int ambiguous = 0;
        for (int i = 0; i < 32768; ++i) {
            const Quad exact = quad_sine_of_index(i) * static_cast<Quad>(peak);
            const double lower = std::floor(static_cast<double>(exact));
            const double frac = static_cast<double>(exact - static_cast<Quad>(lower));
            double expected;
            if (std::fabs(frac - 0.5) < 1e-9) {
                // Exactly half way in extended precision (the crest at a loudness whose
                // product ends in .5): halves go to the even neighbour.
                ++ambiguous;
                expected = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
            } else {
                expected = frac < 0.5 ? lower : lower + 1;
            }
            expected = std::fmin(32767.0, std::fmax(-32767.0, expected));
            ASSERT_EQ(table[i], static_cast<int>(expected))
                << "volume " << c.volume << " draw " << c.draw << " index " << i;
        }
        EXPECT_LE(ambiguous, 2) << "only the crest and the trough may sit on a half";
    }
}

TEST(SineTable, CrestsAtTheDocumentedPeaks) {
    struct Case {
        int volume;
        std::uint32_t draw;
        int crest;
    };
    // 1/8 and 1/15 of full scale at the start-up position; 2340.5 and 11702.5 round to
    // even; positions 9 and 10 are held at the 16-bit limit.
    const Case cases[] = {{1, 0, 4096}, {1, 7, 2184}, {1, 6, 2340}, {5, 6, 11702},
                          {3, 6, 7022}, {0, 3, 0},    {10, 0, 32767}, {9, 0, 32767}, {8, 0, 32767}};
    for (const Case& c : cases) {
        KeyerRig rig;
        rig.set_sound(20, 700, 0, c.volume, c.draw);
        const auto& t = rig.keyer.sine_table();
        EXPECT_EQ(*std::max_element(t.begin(), t.end()), c.crest) << c.volume << "/" << c.draw;
        EXPECT_EQ(*std::min_element(t.begin(), t.end()), -c.crest) << c.volume << "/" << c.draw;
        EXPECT_EQ(t[0], 0);
        EXPECT_EQ(t[16384], 0);
    }
}

TEST(RenderTone, EverySampleFollowsThePhaseAndTheSoftSteps) {
    const int lengths[] = {1, 2, 31, 32, 33, 62, 63, 64, 65, 126, 480, 1440};
    const int pitches[] = {600, 700, 751, 900};
    for (int pitch : pitches) {
        for (int n : lengths) {
            KeyerRig rig;
            rig.set_sound(20, pitch, 0, 1, 0);
            const auto& table = rig.keyer.sine_table();
            const std::int64_t step = phase_step_of(pitch);
            std::vector<std::int16_t> buf(static_cast<std::size_t>(n) + 8, 0x5555);
            std::int32_t pos = 3;
            rig.keyer.angle = 12345;  // every element starts at phase 0 regardless
            rig.keyer.render_tone(buf.data(), buf.size(), pos, n);
            ASSERT_EQ(pos, 3 + n);
            for (int i = 1; i <= n; ++i) {
                const std::int64_t phase = (static_cast<std::int64_t>(i - 1) * step) % 1073741824;
                int steps = 0;
                if (i < 32) steps += 33 - i;
                if (i > n - 32) steps += i - n + 33;
                const std::int16_t expected = softened(table[phase >> 15], steps);
                ASSERT_EQ(buf[2 + i], expected) << "pitch " << pitch << " n " << n << " i " << i;
            }
            EXPECT_EQ(buf[2], 0x5555) << "nothing before sample_pos";
            EXPECT_EQ(buf[3 + n], 0x5555) << "nothing after the tone";
            EXPECT_EQ(rig.keyer.angle, (static_cast<std::int64_t>(n) * step) % 1073741824);
        }
    }
}

TEST(RenderTone, EdgesOfTheSoftening) {
    KeyerRig rig;
    rig.set_sound(20, 700, 0, 5, 0);
    const auto& table = rig.keyer.sine_table();
    const std::int64_t step = phase_step_of(700);
    const int n = 480;
    std::vector<std::int16_t> buf(n);
    std::int32_t pos = 0;
    rig.keyer.render_tone(buf.data(), buf.size(), pos, n);
    const auto raw = [&](int i) { return table[((i - 1) * step % 1073741824) >> 15]; };
    EXPECT_EQ(buf[0], 0) << "an element starts at table index 0";
    EXPECT_EQ(buf[1], softened(table[step >> 15], 31));
    EXPECT_EQ(buf[30], softened(raw(31), 2)) << "sample 31 takes two steps";
    EXPECT_EQ(buf[31], raw(32)) << "sample 32 is untouched";
    EXPECT_EQ(buf[n - 33], raw(n - 32)) << "sample n-32 is untouched";
    EXPECT_EQ(buf[n - 32], softened(raw(n - 31), 2)) << "sample n-31 takes two steps";
    EXPECT_EQ(buf[n - 1], softened(raw(n), 33));
}

TEST(RenderSilence, WritesZerosOrNothing) {
    const int counts[] = {-5, -1, 0, 1, 7};
    for (int n : counts) {
        KeyerRig rig;
        std::vector<std::int16_t> buf(12, 0x5555);
        std::int32_t pos = 2;
        rig.keyer.render_silence(buf.data(), buf.size(), pos, n);
        const int written = n > 0 ? n : 0;
        EXPECT_EQ(pos, 2 + written) << n;
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(buf[i], i >= 2 && i < 2 + written ? 0 : 0x5555) << n << " at " << i;
    }
}

namespace {

// Samples a character takes, from its code: elements and their gaps, then the
// closing gap.
long expected_samples(char16_t ch, int dot, int spacing_dots) {
    long dots = 0;
    if (morse::in_table(ch))
        for (char16_t s : morse::morse_code(ch)) dots += (s == u'-' ? 3 : 1) + 1;
    const long closing = static_cast<long>(spacing_dots + 2) * dot;
    return dots * dot + (closing > 0 ? closing : 0);
}

}  // namespace

TEST(RenderChar, LengthsAtTheDocumentedSettings) {
    struct Case {
        char16_t ch;
        int wpm;
        int spacing_item;
        int bytes;
    };
    const Case cases[] = {
        {u'E', 20, 0, 3840},   // 480 tone, 480 gap, 960 closing
        {u' ', 20, 0, 1920},   // the closing gap alone
        {u'e', 20, 0, 1920},   // lower case is outside the table
        {u'\r', 20, 0, 1920},  //
        {u'\n', 20, 0, 1920},  //
        {u' ', 20, -1, 0},     // no spacing item: the closing gap is negative and writes nothing
        {u'E', 20, -1, 1920},  //
        {u'E', 20, 1, 3 * 2 * 480 + 3840},
        {u'E', 20, 2, 6 * 2 * 480 + 3840},
        {u'0', 5, 0, 22 * 1920 * 2},
        {u',', 4, 2, 28 * 2400 * 2},  // the slowest character a tuned station can send
    };
    for (const Case& c : cases) {
        KeyerRig rig;
        rig.set_sound(c.wpm, 700, c.spacing_item);
        EXPECT_EQ(rig.render(c.ch).size() * 2, static_cast<std::size_t>(c.bytes))
            << static_cast<int>(c.ch) << " at " << c.wpm << " spacing " << c.spacing_item;
    }
}

TEST(RenderChar, ElementsWhereTheCodeSaysAtEveryCharacter) {
    const int speeds[] = {4, 20, 76};
    for (int wpm : speeds) {
        for (int spacing = -1; spacing <= 2; ++spacing) {
            KeyerRig rig;
            rig.set_sound(wpm, 700, spacing);
            const int dot = 9600 / wpm;
            for (char16_t ch = 0; ch < 128; ++ch) {
                const auto s = rig.render(ch);
                ASSERT_EQ(static_cast<long>(s.size()), expected_samples(ch, dot, spacing * 3))
                    << static_cast<int>(ch) << " at " << wpm;
                // Walk the code: each element's samples are a tone of its length,
                // each gap is silence.
                std::size_t at = 0;
                std::u16string_view code = morse::in_table(ch) ? morse::morse_code(ch) : u"";
                for (char16_t sym : code) {
                    const int len = sym == u'-' ? 3 * dot : dot;
                    std::vector<std::int16_t> tone(static_cast<std::size_t>(len));
                    std::int32_t p = 0;
                    rig.keyer.render_tone(tone.data(), tone.size(), p, len);
                    ASSERT_TRUE(std::equal(tone.begin(), tone.end(), s.begin() + static_cast<long>(at)))
                        << static_cast<int>(ch) << " at " << wpm;
                    at += static_cast<std::size_t>(len);
                    for (int k = 0; k < dot; ++k) ASSERT_EQ(s[at++], 0);
                }
                while (at < s.size()) ASSERT_EQ(s[at++], 0) << "closing gap of " << static_cast<int>(ch);
            }
        }
    }
}

TEST(RenderChar, VolumeZeroIsSilentAtNormalLength) {
    KeyerRig rig;
    rig.set_sound(20, 700, 0, 0, 5);
    const auto s = rig.render(u'0');
    EXPECT_EQ(static_cast<long>(s.size()), expected_samples(u'0', 480, 0));
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; }));
}

TEST(RenderChar, DisplayTextReachesTheRobotBeforeAnySample) {
    // A robot that looks at the buffer when it is called.
    struct PeekingRobot final : RobotText {
        const std::vector<std::int16_t>* buf = nullptr;
        bool untouched = true;
        Text shown;
        int calls = 0;
        void append_robot_text(std::u16string_view t) override {
            ++calls;
            shown += t;
            for (std::int16_t v : *buf) untouched = untouched && v == 0x5555;
        }
        void clear_robot_text() override {}
    };
    struct Case {
        Text sent;
        Text shown;
        int calls;
    };
    const Case cases[] = {
        {u"CQ TEST", u"CQTEST", 7},
        {u"$*=+!#%&@", u"SKSKBTARASKNSNKAAA", 9},
        {u"cq\r\n[]_\u00e9", u"", 0},
        {u"\"'():;<>", u"", 8},  // in the table, no text: called with an empty text
        {u"5NN 599 ,./-?", u"5NN599,./-?", 13},
    };
    for (const Case& c : cases) {
        VirtualWaveOut device;
        FakeEventPump pump;
        FakeRandom random;
        PeekingRobot robot;
        Keyer keyer(device, random, pump, robot);
        keyer.build_sine_table();
        std::vector<std::int16_t> buf(Keyer::buffer_samples);
        robot.buf = &buf;
        for (char16_t ch : c.sent) {
            std::fill(buf.begin(), buf.end(), 0x5555);
            keyer.render_char(buf.data(), buf.size(), ch);
        }
        EXPECT_EQ(text_to_utf8(robot.shown), text_to_utf8(c.shown));
        EXPECT_EQ(robot.calls, c.calls) << text_to_utf8(c.sent);
        EXPECT_TRUE(robot.untouched) << text_to_utf8(c.sent);
    }
}

TEST(RenderChar, NothingWrittenPastTheBufferAtAnySpeedAndSpacing) {
    // Every character the table knows and a spread of the others, at every speed the
    // program can reach and every spacing, into the keyer's own buffer followed by a
    // guard; then the same into buffers far too small.
    std::vector<char16_t> chars;
    for (char16_t c = 0; c < 128; ++c) chars.push_back(c);
    for (char16_t c : {u'\u00e9', u'\u20ac', u'\ufffd', u'\uffff'}) chars.push_back(c);
    chars.push_back(static_cast<char16_t>(0xD800));  // half of a surrogate pair
    const std::size_t guard = 64;
    std::vector<std::int16_t> buf(Keyer::buffer_samples + guard);
    KeyerRig rig;
    rig.set_sound(20, 900, 0, 10);
    for (int wpm = 4; wpm <= 76; ++wpm) {
        for (int spacing = -1; spacing <= 2; ++spacing) {
            rig.keyer.dot_samples = 9600 / wpm;
            rig.keyer.spacing_dots = 3 * spacing;
            for (char16_t ch : chars) {
                std::fill(buf.end() - guard, buf.end(), 0x5555);
                const std::int32_t bytes = rig.keyer.render_char(buf.data(), Keyer::buffer_samples, ch);
                ASSERT_EQ(bytes, 2 * expected_samples(ch, 9600 / wpm, spacing * 3))
                    << "the whole character fits: " << static_cast<int>(ch) << " at " << wpm;
                ASSERT_TRUE(std::all_of(buf.end() - guard, buf.end(), [](std::int16_t v) { return v == 0x5555; }));
            }
        }
    }
    // A dot length no control can give, and small buffers: the rendering stops at the end.
    const std::size_t capacities[] = {0, 1, 100, 5000};
    for (std::size_t cap : capacities) {
        rig.keyer.dot_samples = 1 << 24;
        std::vector<std::int16_t> small(cap + guard, 0x5555);
        const std::int32_t bytes = rig.keyer.render_char(small.data(), cap, u'0');
        EXPECT_EQ(bytes, static_cast<std::int32_t>(2 * cap));
        EXPECT_TRUE(std::all_of(small.begin() + static_cast<long>(cap), small.end(),
                                [](std::int16_t v) { return v == 0x5555; }));
    }
}

TEST(RenderChar, PitchChangeIsHeardFromTheNextCharacter) {
    KeyerRig rig;
    rig.set_sound(20, 700);
    const auto first = rig.render(u'T');
    rig.keyer.f = 800;
    const auto second = rig.render(u'T');
    KeyerRig ref;
    ref.set_sound(20, 800);
    EXPECT_NE(first, second);
    EXPECT_EQ(second, ref.render(u'T'));
}
