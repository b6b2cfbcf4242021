// Instant recognition: the judging of each answer and the round's score.
#include <gtest/gtest.h>

#include "drills/instant_drill.h"
#include "drills/weighted_draw.h"
#include "fakes/fake_random.h"

TEST(InstantDrill, JudgesEachAnswerAndScoresTheRound) {
    WeaknessModel weights;
    // Each answer moves the weights before the next draw (in 1/10000 units):
    // K M U start at 2500 each; K right: 1875; M missed for U: M 4375, U 3438;
    // U right but slow: 3184.
    FakeRandom random{0, 2500, 9000, 2500};
    InstantDrill drill(random, weights, u"KMU", 18);
    const struct {
        char16_t typed;
        double seconds;
        char16_t sent;
        bool right, slow;
    } steps[] = {
        {u'k', 0.4, u'K', true, false},
        {u'U', 0.9, u'M', false, false},  // wrong: played again and shown
        {u'U', 2.0, u'U', true, true},    // right but slow
        {0, 3.0, u'M', false, false},     // nothing typed in time
    };
    for (const auto& s : steps) {
        EXPECT_EQ(drill.next(), s.sent);
        const auto j = drill.answer(s.typed, s.seconds);
        EXPECT_EQ(j.right, s.right) << static_cast<char>(s.sent);
        EXPECT_EQ(j.slow, s.slow) << static_cast<char>(s.sent);
        EXPECT_EQ(j.answer.kind, DrillKind::kInstant);
        EXPECT_EQ(j.answer.sent, Text(1, s.sent));
        EXPECT_EQ(j.answer.seconds, s.seconds);
        EXPECT_EQ(j.answer.wpm, 18);
    }
    EXPECT_EQ(random.asked(), (std::vector<std::uint32_t>{7500, 6875, 9688, 9434}));
    EXPECT_EQ(drill.asked(), 4);
    EXPECT_EQ(drill.right(), 2);
    EXPECT_EQ(drill.slow(), 1);
    EXPECT_EQ(drill.percent(), 50);
    EXPECT_DOUBLE_EQ(drill.mean_seconds(), (0.4 + 0.9 + 2.0 + 3.0) / 4);
    // The answers taught the weights at once: M missed twice, K known.
    EXPECT_GT(weights.weight(u'M'), weights.weight(u'U'));
    EXPECT_GT(weights.weight(u'U'), weights.weight(u'K'));
    // The next draw already leans towards M.
    const auto chance = WeightedCharacters(weights, u"KMU").chances();
    EXPECT_GT(chance[1], chance[2]);
    EXPECT_GT(chance[2], chance[0]);
}
