// Drawing in proportion to the weights, with the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "drills/weighted_draw.h"
#include "fakes/fake_random.h"

TEST(DrawIndex, EachDrawFallsInItsShare) {
    const std::vector<std::uint32_t> weights{3, 0, 2};
    const std::pair<std::uint32_t, std::size_t> cases[] = {{0, 0}, {2, 0}, {3, 2}, {4, 2}};
    for (const auto& [r, index] : cases) {
        FakeRandom random{r};
        EXPECT_EQ(draw_index(random, weights), index) << r;
        EXPECT_EQ(random.asked(), std::vector<std::uint32_t>{5});
    }
    FakeRandom random;
    EXPECT_EQ(draw_index(random, {}), 0u);
    EXPECT_EQ(draw_index(random, {0, 0}), 0u);
}

TEST(WeightedCharacters, TwoThousandDrawsFollowTheWeights) {
    // H missed again and again, 5 taken for it, E always right, K never heard.
    WeaknessModel model;
    for (int i = 0; i < 20; ++i) {
        model.copied(u'H', u'5');
        model.copied(u'E', u'E');
    }
    const WeightedCharacters draw(model, u"HE5K");
    const std::vector<double> chance = draw.chances();
    EXPECT_NEAR(chance[0] / chance[1], model.weight(u'H') / WeaknessModel::kFloor, 0.01);

    ClockSeededRandom random;
    random.seed(2026);
    constexpr int kDraws = 2000;
    std::map<char16_t, int> seen;
    for (int i = 0; i < kDraws; ++i) ++seen[draw.draw(random)];
    const std::u16string_view chars = u"HE5K";
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Four standard deviations of the count a fair draw would give.
        const double p = chance[i];
        const double tolerance = 4 * std::sqrt(kDraws * p * (1 - p));
        EXPECT_NEAR(seen[chars[i]], kDraws * p, tolerance)
            << static_cast<char>(chars[i]) << " p=" << p;
    }
    // The floor keeps the well-known E in the draw.
    EXPECT_GT(seen[u'E'], 0);
}
