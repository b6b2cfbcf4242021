// Bad input at the key: bounces, a key held down for minutes, paddles worked faster
// than the keyer sends, every contact let go at once (focus lost, the port gone).
// None of them may leave a tone on or lose the marks already sent.
#include <gtest/gtest.h>

#include <vector>

#include "key/key_input.h"
#include "keyer/keyer.h"

namespace {

using key::Contact;
using key::KeyerMode;

constexpr std::int64_t d = 480;

struct Rig {
    explicit Rig(KeyerMode mode) : input([this](const key::Mark& m, bool complete) {
        if (complete) marks.push_back(m);
    }) {
        input.keyer().set_mode(mode);
        input.keyer().set_wpm(20);
    }
    void contact(std::int64_t at, Contact c, bool closed) { input.take({at, c, closed}); }
    std::vector<key::Mark> marks;
    key::KeyInput input;
};

}  // namespace

TEST(KeyInput, BouncesUnderTheDebounceMakeOneCleanMark) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> close_bounces;  // times of changes after the first close
        std::vector<std::int64_t> open_bounces;   // after the first open, at 2000
    };
    // Each list alternates open/close after the first edge and ends closed (for the
    // close) or open (for the open); all within 5 ms = 40 samples.
    const Case cases[] = {
        {"clean", {}, {}},
        {"one bounce each way", {8, 16}, {2010, 2020}},
        {"a burst of short ones", {4, 8, 12, 16, 20, 24, 30, 36}, {2003, 2006, 2009, 2012}},
    };
    for (const Case& c : cases) {
        Rig rig(KeyerMode::kStraight);
        rig.contact(0, Contact::kStraight, true);
        bool closed = true;
        for (std::int64_t t : c.close_bounces) rig.contact(t, Contact::kStraight, closed = !closed);
        rig.contact(2000, Contact::kStraight, false);
        closed = false;
        for (std::int64_t t : c.open_bounces) rig.contact(t, Contact::kStraight, closed = !closed);
        rig.input.run_to(10000);
        ASSERT_EQ(rig.marks.size(), 1u) << c.name;
        EXPECT_EQ(rig.marks[0].start, 0) << c.name;
        EXPECT_EQ(rig.marks[0].length, 2000) << c.name;
        EXPECT_FALSE(rig.input.keyer().tone_on()) << c.name;
    }
}

TEST(KeyInput, AContactThatEndsABounceInTheOtherStateIsTakenWhenTheDebounceEnds) {
    Rig rig(KeyerMode::kStraight);
    rig.contact(0, Contact::kStraight, true);
    rig.contact(10, Contact::kStraight, false);  // a short tap, shorter than the debounce
    rig.input.run_to(1000);
    ASSERT_EQ(rig.marks.size(), 1u);
    EXPECT_EQ(rig.marks[0].length, key::KeyInput::default_debounce);
}

TEST(KeyInput, AKeyHeldForMinutesFallsSilentAndWorksAgainOnceLetGo) {
    for (KeyerMode mode : {KeyerMode::kStraight, KeyerMode::kIambicB}) {
        Rig rig(mode);
        const Contact c = mode == KeyerMode::kStraight ? Contact::kStraight : Contact::kDah;
        rig.contact(0, c, true);
        const std::int64_t three_minutes = 3 * 60 * key::sample_rate;
        rig.input.run_to(three_minutes);
        EXPECT_TRUE(rig.input.stuck());
        EXPECT_FALSE(rig.input.keyer().tone_on()) << "silent long before the key opens";
        ASSERT_FALSE(rig.marks.empty());
        EXPECT_LE(rig.marks.back().end(), key::KeyInput::default_stuck_after + 4 * d);
        const std::size_t before = rig.marks.size();
        rig.contact(three_minutes, c, false);
        EXPECT_FALSE(rig.input.stuck());
        rig.contact(three_minutes + 1000, c, true);
        rig.contact(three_minutes + 1100, c, false);
        rig.input.run_to(three_minutes + 10000);
        ASSERT_EQ(rig.marks.size(), before + 1) << "the key counts again";
        EXPECT_EQ(rig.marks.back().start, three_minutes + 1000);
    }
}

TEST(KeyInput, PaddlesWorkedFasterThanTheKeyerAreSentAtTheKeyersPace) {
    Rig rig(KeyerMode::kIambicB);
    // Both paddles hammered every 50 samples (6 ms, beyond the debounce) for a second.
    std::int64_t t = 0;
    for (int i = 0; t < key::sample_rate; ++i, t += 50) {
        const Contact c = i % 4 < 2 ? Contact::kDit : Contact::kDah;
        rig.contact(t, c, i % 2 == 0);
    }
    rig.contact(t, Contact::kDit, false);
    rig.contact(t, Contact::kDah, false);
    rig.input.run_to(t + 10 * d);
    ASSERT_GT(rig.marks.size(), 5u);
    for (std::size_t i = 0; i < rig.marks.size(); ++i) {
        const auto& m = rig.marks[i];
        EXPECT_TRUE(m.length == d || m.length == 3 * d) << i;
        if (i > 0) {
            EXPECT_EQ(m.start, rig.marks[i - 1].end() + d) << "one dit of space, " << i;
        }
    }
    EXPECT_TRUE(rig.input.keyer().idle());
}

TEST(KeyInput, LettingGoOfEverythingEndsTheToneWithoutLosingMarks) {
    struct Case {
        const char* name;
        KeyerMode mode;
        Contact contact;
        std::int64_t released_at;
        std::vector<std::pair<std::int64_t, std::int64_t>> marks;  // start, length
    };
    const Case cases[] = {
        {"a straight key mid-mark ends there", KeyerMode::kStraight, Contact::kStraight, 300, {{0, 300}}},
        {"a held dah finishes its element, nothing after", KeyerMode::kIambicB, Contact::kDah, 100,
         {{0, 3 * d}}},
        {"a held dit in its space: nothing more", KeyerMode::kIambicA, Contact::kDit, d + 10, {{0, d}}},
    };
    for (const Case& c : cases) {
        Rig rig(c.mode);
        rig.contact(0, c.contact, true);
        rig.input.release_all(c.released_at);
        rig.input.run_to(20 * d);
        EXPECT_FALSE(rig.input.keyer().tone_on()) << c.name;
        EXPECT_TRUE(rig.input.keyer().idle()) << c.name;
        ASSERT_EQ(rig.marks.size(), c.marks.size()) << c.name;
        for (std::size_t i = 0; i < c.marks.size(); ++i) {
            EXPECT_EQ(rig.marks[i].start, c.marks[i].first) << c.name;
            EXPECT_EQ(rig.marks[i].length, c.marks[i].second) << c.name;
        }
        // The contact's own late open (the key-up the window never saw) changes nothing.
        rig.contact(20 * d + 5, c.contact, false);
        rig.input.run_to(30 * d);
        EXPECT_EQ(rig.marks.size(), c.marks.size()) << c.name;
    }
}
