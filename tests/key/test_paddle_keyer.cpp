// The keyer driven by contacts on a sample clock: every squeeze case of each mode,
// checked to the sample against the marks a keyer of that mode must send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key/paddle_keyer.h"
#include "keyer/keyer.h"

namespace {

using key::Contact;
using key::KeyerMode;

// The tables below are written in multiples of this, so it has to match the 20 wpm set in run(). A
// dit with its space takes 2 * d = 960 samples, a dah with its space 4 * d = 1920.
constexpr std::int64_t d = 480;  // a dit at 20 wpm

// One contact change. Changes are handed to the keyer in the order they are listed, which decides
// the outcome when two share a sample: with dah listed before dit at 0, the dah is sent first.
struct Press {
    std::int64_t at;
    Contact contact;
    bool closed;
};
// A mark in the table: its start and length in samples.
struct Expect {
    std::int64_t start;
    std::int64_t length;
};

// Plays the presses into a fresh keyer and lets the clock run on to `until`, so elements still
// owed after the last press are sent too. Marks reported as not complete are dropped, since their
// length is not final; a mark still sounding at `until` may therefore be missing, and `until` has
// to lie well past the last expected element.
std::vector<Expect> run(KeyerMode mode, const std::vector<Press>& presses, std::int64_t until) {
    std::vector<Expect> marks;
    key::PaddleKeyer keyer([&](const key::Mark& m, bool complete) {
        if (complete) marks.push_back({m.start, m.length});
    });
    keyer.set_mode(mode);
    keyer.set_wpm(20);
    for (const Press& p : presses) keyer.take({p.at, p.contact, p.closed});
    keyer.run_to(until);
    return marks;
}

// Turning both lists into text lets one comparison cover the count, the starts and the lengths,
// and a failure prints both sequences whole. Expect has no equality or printing of its own.
std::string show(const std::vector<Expect>& marks) {
    std::string s;
    for (const Expect& m : marks) s += "(" + std::to_string(m.start) + "," + std::to_string(m.length) + ")";
    return s;
}

constexpr Contact dit = Contact::kDit;
constexpr Contact dah = Contact::kDah;
constexpr KeyerMode A = KeyerMode::kIambicA;
constexpr KeyerMode B = KeyerMode::kIambicB;
constexpr KeyerMode U = KeyerMode::kUltimatic;

struct Case {
    const char* name;
    KeyerMode mode;
    std::vector<Press> presses;
    std::vector<Expect> marks;
};

}  // namespace

// The next element is chosen when the space after the current one ends. In the squeeze from a dit,
// the dit sounds from 0 to d and the dah from 2 * d to 5 * d, where both paddles open. At 6 * d
// nothing is held, so mode A stops, while mode B still owes the opposite element for the squeeze
// and sends a dit there.
TEST(PaddleKeyer, SendsEverySqueezeCaseToTheSample) {
    // Rows that differ by one sample fix the order at a tie. With the dit opened at 2 * d, the
    // second dit has already started at that sample and is sent; opened at 2 * d - 1, it is not. A
    // change that falls on the end of a period must therefore be taken after the keyer has chosen
    // its next element.
    const std::vector<Case> cases = {
        {"a dit tapped", B, {{0, dit, true}, {100, dit, false}}, {{0, d}}},
        {"a dah tapped", B, {{7, dah, true}, {50, dah, false}}, {{7, 3 * d}}},
        {"a dit held through two periods and a half: three dits", B,
         {{0, dit, true}, {5 * d, dit, false}}, {{0, d}, {2 * d, d}, {4 * d, d}}},
        {"a dit opened exactly at a period's end is not sent again", B,
         {{0, dit, true}, {2 * d, dit, false}}, {{0, d}, {2 * d, d}}},
        {"a dit opened a sample before the period's end", B,
         {{0, dit, true}, {2 * d - 1, dit, false}}, {{0, d}}},
        {"A: squeeze from a dit, both opened in the dah: dit dah", A,
         {{0, dit, true}, {d / 2, dah, true}, {5 * d, dit, false}, {5 * d, dah, false}},
         {{0, d}, {2 * d, 3 * d}}},
        {"B: the same squeeze adds the opposite element: dit dah dit", B,
         {{0, dit, true}, {d / 2, dah, true}, {5 * d, dit, false}, {5 * d, dah, false}},
         {{0, d}, {2 * d, 3 * d}, {6 * d, d}}},
        {"A: squeeze from a dah, both opened in it: dah", A,
         {{0, dah, true}, {d / 2, dit, true}, {d, dah, false}, {d, dit, false}}, {{0, 3 * d}}},
        {"B: squeeze from a dah, both opened in it: dah dit", B,
         {{0, dah, true}, {d / 2, dit, true}, {d, dah, false}, {d, dit, false}},
         {{0, 3 * d}, {4 * d, d}}},
        {"A: squeeze held, alternates until released in the fourth element", A,
         {{0, dit, true}, {0, dah, true}, {9 * d, dit, false}, {9 * d, dah, false}},
         {{0, d}, {2 * d, 3 * d}, {6 * d, d}, {8 * d, 3 * d}}},
        {"B: the same squeeze sends a fifth element", B,
         {{0, dit, true}, {0, dah, true}, {9 * d, dit, false}, {9 * d, dah, false}},
         {{0, d}, {2 * d, 3 * d}, {6 * d, d}, {8 * d, 3 * d}, {12 * d, d}}},
        {"dit memory: a dit tapped inside a dah, no squeeze, in A", A,
         {{0, dah, true}, {d / 2, dah, false}, {d, dit, true}, {d + 100, dit, false}},
         {{0, 3 * d}, {4 * d, d}}},
        {"dit memory in B is the same", B,
         {{0, dah, true}, {d / 2, dah, false}, {d, dit, true}, {d + 100, dit, false}},
         {{0, 3 * d}, {4 * d, d}}},
        {"dah memory: a dah tapped in a dit's space", A,
         {{0, dit, true}, {d / 3, dit, false}, {d + 10, dah, true}, {d + 20, dah, false}},
         {{0, d}, {2 * d, 3 * d}}},
        {"a tap after the space has ended starts afresh", B,
         {{0, dit, true}, {10, dit, false}, {2 * d + 5, dah, true}, {2 * d + 9, dah, false}},
         {{0, d}, {2 * d + 5, 3 * d}}},
        {"both closed at one sample: the first reported goes first", B,
         {{0, dah, true}, {0, dit, true}, {d, dah, false}, {d, dit, false}},
         {{0, 3 * d}, {4 * d, d}}},
        {"ultimatic: the paddle closed last wins a squeeze", U,
         {{0, dit, true}, {d, dah, true}, {9 * d, dah, false}, {9 * d, dit, false}},
         {{0, d}, {2 * d, 3 * d}, {6 * d, 3 * d}}},
        {"ultimatic: back to the held paddle when the last one opens", U,
         {{0, dah, true}, {d, dit, true}, {7 * d, dah, false}, {11 * d, dit, false}},
         {{0, 3 * d}, {4 * d, d}, {6 * d, d}, {8 * d, d}, {10 * d, d}}},
        {"ultimatic keeps a fresh tap as memory, not a paddle merely held", U,
         {{0, dit, true}, {d / 2, dah, true}, {d, dah, false}, {3 * d, dit, false}},
         {{0, d}, {2 * d, 3 * d}}},
        {"straight: the tone follows either paddle", KeyerMode::kStraight,
         {{0, dit, true}, {1234, dit, false}, {2000, dah, true}, {2001, dah, false}},
         {{0, 1234}, {2000, 1}}},
        {"straight: two contacts closed together make one mark", KeyerMode::kStraight,
         {{0, dit, true}, {100, dah, true}, {200, dit, false}, {900, dah, false}}, {{0, 900}}},
        {"the straight key's own contact works in an iambic mode", B,
         {{10, Contact::kStraight, true}, {333, Contact::kStraight, false}}, {{10, 323}}},
    };
    for (const Case& c : cases) {
        // The last expected element ends at 13 * d, so running to 40 * d leaves room for an
        // unwanted extra element to show up as a failure.
        const auto got = run(c.mode, c.presses, 40 * d);
        EXPECT_EQ(show(got), show(c.marks)) << c.name;
    }
}

// Expected lengths come from Keyer::dot_samples_at, so the paddle keyer has to agree with that
// rounding at each speed, not just with a nominal dit. Both paddles open at sample 1, inside the
// dit: the squeeze there earns the dah, but none is held during the dah, so even mode B ends after
// two elements.
TEST(PaddleKeyer, ElementsAreTheSoundsOwnAtEverySpeed) {
    for (int wpm : {5, 13, 20, 40, 75}) {
        const std::int64_t dot = Keyer::dot_samples_at(wpm);
        std::vector<key::Mark> marks;
        // The completeness flag is ignored here, so the count of two also requires that a paddle
        // element is reported just once.
        key::PaddleKeyer keyer([&](const key::Mark& m, bool) { marks.push_back(m); });
        keyer.set_mode(KeyerMode::kIambicB);
        keyer.set_wpm(wpm);
        keyer.take({0, dit, true});
        keyer.take({0, dah, true});
        keyer.take({1, dit, false});
        keyer.take({1, dah, false});
        keyer.run_to(20 * dot);
        ASSERT_EQ(marks.size(), 2u) << wpm;
        EXPECT_EQ(marks[0].length, dot) << wpm;
        EXPECT_EQ(marks[1].start, 2 * dot) << wpm;
        EXPECT_EQ(marks[1].length, 3 * dot) << wpm;
    }
}

// The end of a mark is exclusive. The dah starts at 100 and lasts 3 * 480 samples, so the tone is
// on at 1539 and off at 1540, and the keyer becomes idle at 2020 when the space is over. Letting
// go at 101 must not cut the element short.
TEST(PaddleKeyer, ToneIsOnExactlyWhileAMarkSounds) {
    // No listener is given, so the keyer has to keep its own state without one.
    key::PaddleKeyer keyer(nullptr);
    keyer.set_mode(KeyerMode::kIambicA);
    keyer.set_wpm(20);
    keyer.take({100, dah, true});
    keyer.take({101, dah, false});
    keyer.run_to(100 + 3 * d - 1);
    EXPECT_TRUE(keyer.tone_on());
    keyer.run_to(100 + 3 * d);
    EXPECT_FALSE(keyer.tone_on());
    EXPECT_FALSE(keyer.idle()) << "the space after the dah is still the keyer's";
    keyer.run_to(100 + 4 * d);
    EXPECT_TRUE(keyer.idle());
}
