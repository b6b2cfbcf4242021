// The call-sign drill: speed steps, the one repeat, the score, the best scores and
// the preference for calls with weak characters.
#include <gtest/gtest.h>

#include <array>

#include "drills/call_drill.h"
#include "fakes/fake_random.h"

namespace {

// Templates whose tail is kept as it is (a "/" among the last four), so that the
// calls drawn are the templates themselves.
constexpr std::array<std::u16string_view, 2> kPool{u"K1AB/P", u"W5HH/P"};

}  // namespace

TEST(CallDrill, SpeedStepsScoreAndRepeat) {
    FakeRandom random;  // every draw 0: always the first template
    WeaknessModel weights;
    CallDrill drill(random, weights, kPool, 20);
    EXPECT_EQ(drill.next_call(), u"K1AB/P");

    // "?" (or F4) gives one repeat, and only one.
    EXPECT_EQ(drill.answer(u"?", 1).outcome, CallDrill::Outcome::kRepeat);
    EXPECT_EQ(drill.answer(u" ? ", 1).outcome, CallDrill::Outcome::kNoRepeatLeft);
    EXPECT_EQ(drill.answered(), 0);

    const struct {
        const char16_t* typed;
        CallDrill::Outcome outcome;
        int points;
        int wpm_after;
    } steps[] = {
        {u"k1ab/p", CallDrill::Outcome::kRight, 6 * 20, 21},  // length times speed
        {u"K1AB/P", CallDrill::Outcome::kRight, 6 * 21, 22},
        {u"K1AD/P", CallDrill::Outcome::kWrong, 0, 21},
        {u"", CallDrill::Outcome::kWrong, 0, 20},
        {u" K1AB/P ", CallDrill::Outcome::kRight, 6 * 20, 21},
    };
    int score = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(text_to_utf8(s.typed));
        drill.next_call();
        const auto judged = drill.answer(s.typed, 2.5);
        EXPECT_EQ(judged.outcome, s.outcome);
        EXPECT_EQ(judged.points, s.points);
        EXPECT_EQ(judged.answer.kind, DrillKind::kCall);
        EXPECT_EQ(judged.answer.sent, u"K1AB/P");
        EXPECT_EQ(judged.answer.wpm,
                  s.wpm_after + (s.outcome == CallDrill::Outcome::kRight ? -1 : 1));
        EXPECT_EQ(drill.wpm(), s.wpm_after);
        score += s.points;
    }
    EXPECT_EQ(drill.score(), score);
    EXPECT_EQ(drill.right(), 3);
    EXPECT_EQ(drill.top_wpm(), 22);
}

TEST(CallDrill, FiftyCallsWithinTheSpeedRange) {
    FakeRandom random;
    WeaknessModel weights;
    CallDrill slow(random, weights, kPool, 6);
    while (!slow.finished()) {
        ASSERT_FALSE(slow.next_call().empty());
        slow.answer(u"X", 1);
    }
    EXPECT_EQ(slow.answered(), CallDrill::kCalls);
    EXPECT_EQ(slow.wpm(), CallDrill::kLowestWpm);
    EXPECT_TRUE(slow.next_call().empty());

    CallDrill fast(random, weights, kPool, 99);
    EXPECT_EQ(fast.wpm(), CallDrill::kHighestWpm);
    fast.next_call();
    fast.answer(u"K1AB/P", 1);
    EXPECT_EQ(fast.wpm(), CallDrill::kHighestWpm);
    EXPECT_EQ(fast.score(), 6 * 75);
}

TEST(CallDrill, PrefersCallsWithWeakCharacters) {
    WeaknessModel weights;
    for (int i = 0; i < 10; ++i) weights.copied(u'H', u'5');
    ClockSeededRandom random;
    random.seed(5);
    CallDrill drill(random, weights, kPool, 20);
    int with_h = 0;
    constexpr int kDraws = 1000;
    for (int i = 0; i < kDraws; ++i) {
        drill.next_call();
        if (drill.call().find(u'H') != Text::npos) ++with_h;
    }
    // Half the templates hold an H; the drill picks them far more often (H weighs
    // nearly 1, the other call's characters a quarter: about 73 % of the picks).
    EXPECT_GT(with_h, kDraws * 65 / 100);
}

TEST(BestScores, KeepsTheTenHighestInOrder) {
    BestScores best;
    EXPECT_EQ(best.add(500), 1);
    EXPECT_EQ(best.add(800), 1);
    EXPECT_EQ(best.add(600), 2);
    EXPECT_EQ(best.add(600), 3);  // a tie goes after the earlier one
    for (int s = 1000; s < 1007; ++s) best.add(s);
    EXPECT_EQ(best.scores().size(), BestScores::kKept);
    EXPECT_EQ(best.scores().front(), 1006);
    EXPECT_EQ(best.scores().back(), 600);
    EXPECT_EQ(best.add(100), 0);  // not among the best
    EXPECT_EQ(best.add(700), 9);
    EXPECT_EQ(best.scores().back(), 600);
    EXPECT_EQ(best.add(650), 10);
    EXPECT_EQ(best.scores().back(), 650);
}
