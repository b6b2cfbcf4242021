// The sidetone on the sound thread: contacts stamped by another thread are sounded
// from the next period's first sample, with the keyer's exact element lengths, and
// nothing leaves it sounding once every contact is let go.
#include <gtest/gtest.h>

#include <vector>

#include "key/sidetone_engine.h"
#include "keyer/keyer.h"
#include "keyer/tone_shape.h"

namespace {

constexpr std::size_t period = 32;
constexpr std::int64_t ns_per_sample = 1'000'000'000 / key::sample_rate;

// Runs the engine period by period as the sound thread would, on a clock of its own.
struct SoundThread {
    key::SidetoneEngine engine;
    std::vector<std::int16_t> heard;
    std::int64_t now_ns = 0;

    void periods(std::size_t n) {
        std::vector<std::int16_t> out(period);
        for (std::size_t i = 0; i < n; ++i) {
            engine.render(out.data(), out.size(), now_ns);
            heard.insert(heard.end(), out.begin(), out.end());
            now_ns += static_cast<std::int64_t>(period) * ns_per_sample;
        }
    }
    // Sample index where each run of tone starts and ends: a tone starts at phase 0,
    // so a run is found from its second sample; the marks say where they start.
    bool silent_between(std::size_t from, std::size_t to) const {
        for (std::size_t i = from; i < to && i < heard.size(); ++i)
            if (heard[i] != 0) return false;
        return true;
    }
};

}  // namespace

TEST(Sidetone, SoundsASqueezeFromTheNextPeriodWithTheKeyersLengths) {
    SoundThread s;
    s.engine.set_mode(key::KeyerMode::kIambicB);
    s.engine.set_wpm(20);
    s.periods(3);
    const std::size_t pressed_in = s.heard.size();
    // Dit and dah squeezed a little after the last period began, let go 600 ms on.
    s.engine.contact(key::Contact::kDit, true, s.now_ns - 1000);
    s.engine.contact(key::Contact::kDah, true, s.now_ns - 900);
    s.periods(150);  // 600 ms
    s.engine.contact(key::Contact::kDit, false, s.now_ns - 500);
    s.engine.contact(key::Contact::kDah, false, s.now_ns - 500);
    s.periods(200);

    const auto marks = s.engine.take_marks();
    const std::int64_t d = Keyer::dot_samples_at(20);
    ASSERT_GE(marks.size(), 5u);
    EXPECT_EQ(marks[0].start, static_cast<std::int64_t>(pressed_in))
        << "the first mark starts with the period after the close";
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].length, i % 2 == 0 ? d : 3 * d) << i;
        if (i > 0) {
            EXPECT_EQ(marks[i].start, marks[i - 1].end() + d) << i;
        }
        // Sound exactly inside each mark: its second sample is the tone, the sample
        // after it ends is silence.
        EXPECT_NE(s.heard[static_cast<std::size_t>(marks[i].start + 1)], 0) << i;
        EXPECT_TRUE(s.silent_between(static_cast<std::size_t>(marks[i].end()),
                                     static_cast<std::size_t>(marks[i].end() + d)))
            << i;
    }
    EXPECT_TRUE(s.silent_between(0, pressed_in));
    EXPECT_TRUE(s.silent_between(static_cast<std::size_t>(marks.back().end()), s.heard.size()));
    EXPECT_FALSE(s.engine.sounding());
}

TEST(Sidetone, ToneHasTheProgramsShape) {
    SoundThread s;
    s.engine.set_mode(key::KeyerMode::kIambicA);
    s.engine.set_wpm(20);
    s.engine.set_pitch(700);
    s.engine.set_volume(10);
    s.engine.contact(key::Contact::kDit, true, 0);
    s.engine.contact(key::Contact::kDit, false, 1000);
    s.periods(40);
    const std::int32_t n = Keyer::dot_samples_at(20);
    std::vector<std::int16_t> table;
    tone::fill_sine_table(table, 1.0L);
    const std::int64_t step = tone::phase_step(700);
    for (std::int32_t i = 1; i <= n; ++i) {
        const auto angle = static_cast<std::uint64_t>((std::int64_t{i - 1} * step) & tone::phase_mask);
        const auto want = tone::soften(table[angle >> 15], tone::edge_steps(i, n));
        ASSERT_EQ(s.heard[static_cast<std::size_t>(i - 1)], want) << i;
    }
    EXPECT_EQ(s.heard[static_cast<std::size_t>(n)], 0);
}

TEST(Sidetone, NothingLeavesItSounding) {
    struct Case {
        const char* name;
        key::KeyerMode mode;
        key::Contact contact;
        bool release_all;  // focus lost or the port gone, instead of the contact opening
    };
    const Case cases[] = {
        {"a straight key let go by focus loss", key::KeyerMode::kStraight, key::Contact::kStraight, true},
        {"a dah paddle whose port vanished", key::KeyerMode::kIambicB, key::Contact::kDah, true},
        {"a straight key opened normally", key::KeyerMode::kStraight, key::Contact::kStraight, false},
    };
    for (const Case& c : cases) {
        SoundThread s;
        s.engine.set_mode(c.mode);
        s.engine.contact(c.contact, true, 0);
        s.periods(10);
        EXPECT_TRUE(s.engine.sounding()) << c.name;
        if (c.release_all)
            s.engine.release_all(s.now_ns);
        else
            s.engine.contact(c.contact, false, s.now_ns);
        s.periods(100);
        EXPECT_FALSE(s.engine.sounding()) << c.name;
        const std::size_t tail = s.heard.size() - 20 * period;
        EXPECT_TRUE(s.silent_between(tail, s.heard.size())) << c.name;
        EXPECT_EQ(s.engine.take_marks().size(), 1u) << c.name;
    }
}

TEST(Sidetone, AHeldKeyFallsSilentAfterItsLimit) {
    SoundThread s;
    s.engine.set_mode(key::KeyerMode::kStraight);
    s.engine.contact(key::Contact::kStraight, true, 0);
    // Twelve seconds held.
    s.periods(static_cast<std::size_t>(12 * key::sample_rate / period));
    EXPECT_TRUE(s.engine.stuck());
    EXPECT_FALSE(s.engine.sounding());
    EXPECT_TRUE(s.silent_between(s.heard.size() - key::sample_rate, s.heard.size()));
}
