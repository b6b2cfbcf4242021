// The decoder of the operator's sending, on keying made up from a seed: what a hand
// with up to 30 % jitter sends at 10 to 40 wpm is read back exactly, the speed is
// followed, each character comes out as its gap ends it, and what has no character
// is marked unreadable.
#include <gtest/gtest.h>

#include <string>

#include "key/generated_keying.h"
#include "key/send_decoder.h"
#include "keyer/keyer.h"

namespace {

// Words such as EH, HI, OM and TT consist of dits alone or dahs alone, so nothing inside them
// shows the contrast between short and long. The decoder has to carry its idea of the speed over
// from the words before.
const std::u16string text =
    u"CQ TEST DL1ABC THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 "
    u"5NN 599 TU 73 K1ZZ/P ES IS EH HI OM MO TT EE 0O W9/G3XYZ R? AR =";

// `expect_wpm` is only the speed the decoder starts from. The flush is needed because no gap
// follows the last mark, so its character would otherwise stay open and be missing from the text.
std::u16string decode(const std::vector<key::Mark>& marks, int expect_wpm) {
    key::SendDecoder decoder(expect_wpm);
    for (const key::Mark& m : marks) decoder.mark(m);
    decoder.flush();
    return decoder.text();
}

// Makes failures readable as plain text. Each character is cut down to a char, which loses nothing
// for the ASCII texts used here.
std::string narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

}  // namespace

TEST(SendDecoder, ReadsJitteredSendingAtEverySpeed) {
    for (int wpm : {10, 20, 30, 40}) {
        for (double jitter : {0.0, 0.15, 0.30}) {
            for (std::uint32_t seed : {1u, 2u, 3u}) {
                key::KeyingStyle style;
                style.wpm = wpm;
                style.jitter = jitter;
                style.seed = seed;
                const auto marks = key::generate_keying(text, style);
                EXPECT_EQ(narrow(decode(marks, wpm)), narrow(text))
                    << wpm << " wpm, jitter " << jitter << ", seed " << seed;
            }
        }
    }
}

// The decoder starts at 20 wpm and is never told of the changes to 32, 14 and 25. The PARIS words
// give it marks to adapt on and may be misread; only the phrase after them is counted, once per
// stretch.
TEST(SendDecoder, FollowsTheSpeedAsTheOperatorChangesIt) {
    // Three stretches at speeds far from the one expected; each stretch's last words
    // are read whole.
    const std::u16string part = u"PARIS PARIS THE QUICK BROWN FOX ";
    std::vector<key::Mark> marks;
    std::int64_t t = 0;
    for (int wpm : {32, 14, 25}) {
        key::KeyingStyle style;
        style.wpm = wpm;
        style.jitter = 0.15;
        style.seed = static_cast<std::uint32_t>(wpm);
        // Seven dits at the new speed make a word gap, so the first character of a stretch does
        // not run into the last one of the stretch before.
        auto more = key::generate_keying(part, style, t + 7 * Keyer::dot_samples_at(wpm));
        t = more.back().end();
        marks.insert(marks.end(), more.begin(), more.end());
    }
    const std::string s = narrow(decode(marks, 20));
    std::size_t found = 0;
    for (std::size_t at = s.find("THE QUICK BROWN FOX"); at != std::string::npos;
         at = s.find("THE QUICK BROWN FOX", at + 1))
        ++found;
    EXPECT_EQ(found, 3u) << s;
}

// A gap inside a character is one dit and a gap between characters three, so the character has to
// be held back at 1.5 dits and given out by 2. take_new() returns only what was added since the
// last call, while text() keeps the whole.
TEST(SendDecoder, ShowsEachCharacterAsItsGapEndsIt) {
    key::KeyingStyle style;
    const auto marks = key::generate_keying(u"TE ST", style);
    const double dit = Keyer::dot_samples_at(20);
    key::SendDecoder decoder(20);
    decoder.mark(marks[0]);  // T
    decoder.run_to(marks[0].end() + static_cast<std::int64_t>(1.5 * dit));
    EXPECT_EQ(decoder.take_new(), u"") << "within a character's gap nothing is ended yet";
    decoder.run_to(marks[0].end() + static_cast<std::int64_t>(2 * dit));
    EXPECT_EQ(decoder.take_new(), u"T");
    decoder.mark(marks[1]);  // E
    decoder.run_to(marks[1].end() + static_cast<std::int64_t>(3 * dit));
    EXPECT_EQ(decoder.take_new(), u"E");
    decoder.run_to(marks[1].end() + static_cast<std::int64_t>(6 * dit));
    EXPECT_EQ(decoder.take_new(), u" ") << "a word gap shows as a space";
    decoder.run_to(marks[1].end() + static_cast<std::int64_t>(60 * dit));
    EXPECT_EQ(decoder.take_new(), u"") << "one space however long the pause";
    // These marks start a word gap after the E, although the decoder has already been run 60 dits
    // past it. They must still be read, and without a second space.
    for (std::size_t i = 2; i < marks.size(); ++i) decoder.mark(marks[i]);
    decoder.flush();
    EXPECT_EQ(decoder.text(), u"TE ST");
}

// Marks one dit apart belong to one character, so a single bad mark makes the whole group one
// unreadable sign, not one sign per mark. The last row is the control: 480 samples, a gap of 480,
// then 1440 read as .- and give A.
TEST(SendDecoder, MarksWhatItCannotRead) {
    const std::int64_t dit = Keyer::dot_samples_at(20);
    struct Case {
        const char* name;
        std::vector<std::int64_t> lengths;  // marks one dit apart, in samples
        std::u16string read;
    };
    const Case cases[] = {
        {"eight dits have no character", std::vector<std::int64_t>(8, dit), u"_"},
        {"a key held down for seconds", {dit, 40 * dit}, u"_"},
        {"a click far shorter than a dit", {dit / 10, dit}, u"_"},
        {"a plain letter beside them", {dit, 3 * dit}, u"A"},
    };
    for (const Case& c : cases) {
        key::SendDecoder decoder(20);
        std::int64_t t = 0;
        for (std::int64_t len : c.lengths) {
            decoder.mark({t, static_cast<std::int32_t>(len)});
            t += len + dit;
        }
        decoder.flush();
        EXPECT_EQ(narrow(decoder.text()), narrow(c.read)) << c.name;
    }
}

// An empty pattern and an eight-sign code without a character both give the unreadable sign.
TEST(SendDecoder, NamesTheCharacterOfEveryCodeItKnows) {
    EXPECT_EQ(key::char_of_pattern(u".-"), u'A');
    EXPECT_EQ(key::char_of_pattern(u"-----"), u'0');
    EXPECT_EQ(key::char_of_pattern(u"..--.."), u'?');
    EXPECT_EQ(key::char_of_pattern(u"-...-"), u'=');
    EXPECT_EQ(key::char_of_pattern(u""), key::SendDecoder::unreadable);
    EXPECT_EQ(key::char_of_pattern(u"..--.-.-"), key::SendDecoder::unreadable);
}
