// The operator's keying read as messages: generated keying of a few messages with
// pauses between them, on a clock the test moves, comes out as the same messages,
// each only once the operator has stopped keying it and before the next one starts,
// whether the marks come a few at a time or all at once; a mark that cannot be read
// is marked so in its message, and a time reported late moves nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key/generated_keying.h"
#include "key/keyed_messages.h"
#include "keyer/keyer.h"

namespace {

std::string narrow(const std::u16string& s) {
    return std::string(s.begin(), s.end());
}

struct Sent {
    std::u16string text;
    std::int64_t first_start = 0;
    std::int64_t last_end = 0;
};

struct Heard {
    std::u16string text;
    std::int64_t at = 0;
};

// Each text keyed in turn, `pause_dits` of silence between them.
std::vector<key::Mark> keying_of(const std::vector<std::u16string>& texts, key::KeyingStyle style,
                                 double pause_dits, std::vector<Sent>& sent) {
    std::vector<key::Mark> all;
    std::int64_t t = 1000;
    for (const std::u16string& text : texts) {
        const auto marks = key::generate_keying(text, style, t);
        sent.push_back({text, marks.front().start, marks.back().end()});
        all.insert(all.end(), marks.begin(), marks.end());
        t = marks.back().end() + static_cast<std::int64_t>(pause_dits * Keyer::dot_samples_at(style.wpm));
        ++style.seed;
    }
    return all;
}

// How the marks reach the reader.
enum class Report {
    kAtStart,  // as the paddles' keyer gives them: when they start, their length known
    kAtEnd,    // as a straight key's come: when it opens; meanwhile the tone sounds
    kAllLate,  // everything at once, long after
};

// The clock moves in steps of `step` samples; each step hands over the marks reported
// by then.
std::vector<Heard> listen(const std::vector<key::Mark>& marks, std::int64_t step, int wpm,
                          Report report = Report::kAtEnd, bool* keying_without_marks = nullptr) {
    key::KeyedMessages messages(wpm);
    std::vector<Heard> heard;
    const std::int64_t until = marks.back().end() + 60 * Keyer::dot_samples_at(wpm);
    const auto note = [&](const key::KeyedMessages::Heard& h, std::int64_t at, bool any_marks) {
        if (keying_without_marks && h.keying && !any_marks) *keying_without_marks = true;
        for (const auto& m : h.messages) heard.push_back({m, at});
    };
    if (report == Report::kAllLate) {
        note(messages.take(marks, until), until, true);
        return heard;
    }
    std::size_t next = 0;
    for (std::int64_t t = 0; t <= until; t += step) {
        std::vector<key::Mark> due;
        const auto reported = [&](const key::Mark& m) {
            return report == Report::kAtStart ? m.start <= t : m.end() <= t;
        };
        while (next < marks.size() && reported(marks[next])) due.push_back(marks[next++]);
        const bool sounding = report == Report::kAtEnd && next < marks.size() && marks[next].start <= t;
        note(messages.take(due, t, sounding), t, !due.empty());
    }
    EXPECT_FALSE(messages.open());
    return heard;
}

}  // namespace

TEST(KeyedMessages, MessagesComeOutWholeOnceTheOperatorStops) {
    struct Case {
        const char* what;
        int wpm;
        double jitter;
        std::vector<std::u16string> texts;
        double pause_dits;
    };
    const Case cases[] = {
        {"a CQ alone, steady hand", 25, 0.0, {u"CQ TEST K1XX"}, 20},
        {"call and exchange, then TU", 20, 0.15, {u"K1ABC 5NN 001", u"TU K1XX"}, 16},
        {"a rough hand, fast", 40, 0.30, {u"W9/G3XYZ 5NN 123", u"AGN?", u"TU"}, 16},
        {"a rough hand, slow", 12, 0.30, {u"DL1ABC?", u"DL1ABC 5NN 7", u"CQ K1XX"}, 16},
    };
    for (const Case& c : cases) {
        for (Report report : {Report::kAtStart, Report::kAtEnd, Report::kAllLate}) {
            SCOPED_TRACE(std::string(c.what) + ", reported " +
                         (report == Report::kAtStart ? "at the start" : report == Report::kAtEnd ? "at the end" : "late"));
            key::KeyingStyle style;
            style.wpm = c.wpm;
            style.jitter = c.jitter;
            style.seed = 7;
            std::vector<Sent> sent;
            const auto marks = keying_of(c.texts, style, c.pause_dits, sent);
            bool keying_without_marks = false;
            const auto heard = listen(marks, 80, c.wpm, report, &keying_without_marks);
            EXPECT_FALSE(keying_without_marks);
            ASSERT_EQ(heard.size(), sent.size());
            const std::int64_t dot = Keyer::dot_samples_at(c.wpm);
            for (std::size_t i = 0; i < sent.size(); ++i) {
                EXPECT_EQ(narrow(heard[i].text), narrow(sent[i].text)) << "message " << i;
                if (report == Report::kAllLate) continue;
                // Not while the operator could still be between two words of it...
                EXPECT_GE(heard[i].at, sent[i].last_end + 10 * dot) << "message " << i;
                // ...and before the next one begins.
                if (i + 1 < sent.size()) {
                    EXPECT_LT(heard[i].at, sent[i + 1].first_start) << "message " << i;
                }
            }
        }
    }
}

TEST(KeyedMessages, AMarkThatCannotBeReadIsMarkedInItsMessage) {
    key::KeyingStyle style;
    style.wpm = 20;
    const std::int64_t dot = Keyer::dot_samples_at(style.wpm);
    auto marks = key::generate_keying(u"K1ABC", style, 0);
    // K is -.-, 1 is .----: the A's dit is the ninth mark. A click in its place, ending
    // where the dit would have ended.
    key::Mark& dit = marks.at(8);
    ASSERT_EQ(dit.length, dot);
    dit.start += dit.length - dot / 10;
    dit.length = static_cast<std::int32_t>(dot / 10);
    const auto heard = listen(marks, 80, style.wpm);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(narrow(heard[0].text), narrow(std::u16string(u"K1") + key::SendDecoder::unreadable + u"BC"));
}

TEST(KeyedMessages, ALateTimeMovesNothingBack) {
    key::KeyingStyle style;
    style.wpm = 20;
    const auto marks = key::generate_keying(u"TU", style, 8000);
    key::KeyedMessages messages(style.wpm);
    EXPECT_TRUE(messages.take(marks, marks.back().end()).keying);
    EXPECT_TRUE(messages.open());
    EXPECT_TRUE(messages.so_far() == u"T") << "the T is over, the U not yet";
    // Another clock's report from before the marks: nothing ends, nothing is keyed.
    const auto late = messages.take({}, 0);
    EXPECT_FALSE(late.keying);
    EXPECT_TRUE(late.messages.empty());
    EXPECT_TRUE(messages.open());
    const auto done = messages.take({}, messages.ends_at());
    ASSERT_EQ(done.messages.size(), 1u);
    EXPECT_TRUE(done.messages[0] == u"TU");
    EXPECT_FALSE(messages.open());
}
