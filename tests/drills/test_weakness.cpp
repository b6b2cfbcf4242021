// Weakness weights learned from sequences of answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "drills/koch.h"

#include "drills/instant_drill.h"
#include "drills/weakness.h"
#include "drills/weighted_draw.h"

namespace {

// One instant answer: the character sent, the one typed (0: none), its time.
struct Step {
    char16_t sent;
    char16_t typed;
    double seconds = 0.5;
};

WeaknessModel learned(const std::vector<Step>& steps) {
    WeaknessModel m;
    for (const Step& s : steps) {
        DrillAnswer a;
        a.kind = DrillKind::kInstant;
        a.sent = Text(1, s.sent);
        if (s.typed != 0) a.typed = Text(1, s.typed);
        a.seconds = s.seconds;
        m.learn(a);
    }
    return m;
}

std::vector<Step> ten_right_e() {
    return std::vector<Step>(10, Step{u'E', u'E'});
}

}  // namespace

TEST(WeaknessWeights, LearnedFromAnswerSequences) {
    const struct {
        const char* what;
        std::vector<Step> steps;
        char16_t ch;
        double weight;
    } cases[] = {
        {"never heard", {}, u'H', 0.25},
        {"a miss raises", {{u'H', u'5'}}, u'H', 0.4375},
        {"two misses raise more", {{u'H', u'5'}, {u'H', u'S'}}, u'H', 0.578125},
        {"nothing typed is a miss", {{u'H', 0}}, u'H', 0.4375},
        {"a right copy decays", {{u'H', u'H'}}, u'H', 0.1875},
        {"a miss then a right copy", {{u'H', u'5'}, {u'H', u'H'}}, u'H', 0.328125},
        {"case does not count", {{u'H', u'h'}}, u'H', 0.1875},
        {"slow: right, then half a miss", {{u'H', u'H', 2.0}}, u'H', 0.265625},
        {"just in time is not slow", {{u'H', u'H', 1.5}}, u'H', 0.1875},
        {"a slow miss is a miss", {{u'H', u'5', 3.0}}, u'H', 0.4375},
        {"the character typed instead rises by half", {{u'H', u'5'}}, u'5', 0.34375},
        {"others stay", {{u'H', u'5'}}, u'E', 0.25},
        {"many right copies go towards nothing", ten_right_e(), u'E', 0.25 * 0.0563135147},
        {"a character without code is not learned", {{u'(', u'E'}}, u'(', 0.25},
    };
    for (const auto& c : cases) {
        const WeaknessModel m = learned(c.steps);
        EXPECT_NEAR(m.weight(c.ch), c.weight, 1e-9) << c.what;
    }
    // The floor for drawing.
    const WeaknessModel known = learned(ten_right_e());
    EXPECT_LT(known.weight(u'E'), WeaknessModel::kFloor);
    EXPECT_EQ(known.draw_weight(u'E'), WeaknessModel::kFloor);
}

TEST(WeaknessWeights, ContactsTeachTheirWrongEntriesAndTheirLoggedCopy) {
    ContactRecord contact;
    contact.call = u"W5HX";
    contact.exchange = u"599 TX";
    contact.wrong_entries = {{EntryPart::kCall, u"W55X", u"W5HX"}};
    WeaknessModel m;
    m.learn(contact);
    // H: missed, then copied right in the logged call.
    EXPECT_NEAR(m.weight(u'H'), 0.328125, 1e-9);
    // W: right in the wrong entry and again in the logged call.
    EXPECT_NEAR(m.weight(u'W'), 0.25 * 0.75 * 0.75, 1e-9);
    const auto weak = m.weakest(10);
    ASSERT_FALSE(weak.empty());
    EXPECT_EQ(weak[0].ch, u'H');
    EXPECT_EQ(weak[0].copies, 2);
    EXPECT_EQ(weak[0].misses, 1);
    EXPECT_DOUBLE_EQ(weak[0].miss_rate(), 0.5);
}

TEST(WeaknessWeights, TenWeakestWithMissRatesAndAnswerTimes) {
    WeaknessModel m;
    const std::u16string_view chars = u"ABCDEFGHIJKL";
    // Character i is missed i times out of 12, each answer taking 0.1 x (i + 1) s.
    for (std::size_t i = 0; i < chars.size(); ++i)
        for (std::size_t k = 0; k < 12; ++k) {
            DrillAnswer a{DrillKind::kInstant,
                          0,
                          Text(1, chars[i]),
                          Text(1, k < i ? u'?' : chars[i]),
                          0.1 * static_cast<double>(i + 1),
                          20};
            m.learn(a);
        }
    const auto weak = m.weakest(10);
    ASSERT_EQ(weak.size(), 10u);
    EXPECT_EQ(weak.front().ch, u'L');
    EXPECT_EQ(weak.back().ch, u'C');
    EXPECT_DOUBLE_EQ(weak.front().miss_rate(), 11.0 / 12);
    EXPECT_NEAR(weak.front().seconds, 1.2, 1e-9);
    for (std::size_t i = 1; i < weak.size(); ++i) EXPECT_GE(weak[i - 1].weight, weak[i].weight);
    // Characters never sent are not listed; an instant answer never timed shows -1.
    WeaknessModel calls;
    calls.copied_text(u"K1AB", u"K1AB");
    EXPECT_EQ(calls.weakest(10).size(), 4u);
    EXPECT_EQ(calls.weakest(10)[0].seconds, -1);
}

TEST(WeaknessWeights, AHistoryOfFiveForHDrawsHAndFiveFarMoreOftenThanE) {
    // Forty contacts: the call went in with a 5 for its H, was put right and logged.
    WeaknessModel m;
    for (int i = 0; i < 40; ++i) {
        ContactRecord c;
        c.call = u"K1HE";
        c.exchange = u"599";
        c.wrong_entries = {{EntryPart::kCall, u"K15E", u"K1HE"}};
        m.learn(c);
    }
    const auto weak = m.weakest(10);
    ASSERT_GE(weak.size(), 2u);
    EXPECT_EQ(weak[0].ch, u'H');
    EXPECT_EQ(weak[1].ch, u'5');

    ClockSeededRandom random;
    random.seed(18);
    InstantDrill drill(random, m, koch_order, 20);
    std::map<char16_t, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[drill.next()];
    std::printf("2000 draws over all 41 characters: H %d, 5 %d, E %d\n", seen[u'H'], seen[u'5'],
                seen[u'E']);
    EXPECT_GT(seen[u'H'], 5 * seen[u'E']);
    EXPECT_GT(seen[u'5'], 3 * seen[u'E']);
    EXPECT_GT(seen[u'E'], 0);  // the floor
}

TEST(WeaknessRanking, TheBoundGrowsWithEvidenceAndStaysBelowTheRate) {
    const struct {
        double trouble, trials;
    } cases[] = {{1, 1}, {1, 10}, {10, 100}, {5, 10}, {50, 100}, {3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trials);
        const double bound = trouble_rate_bound(c.trouble, c.trials);
        EXPECT_GT(bound, 0);
        EXPECT_LT(bound, c.trouble / c.trials);
        // The same rate seen ten times as often is surer, so bounded higher.
        EXPECT_GT(trouble_rate_bound(10 * c.trouble, 10 * c.trials), bound);
    }
    // No trouble, or no trials, says nothing.
    EXPECT_EQ(trouble_rate_bound(0, 1), 0);
    EXPECT_EQ(trouble_rate_bound(0, 50), 0);
    EXPECT_EQ(trouble_rate_bound(0, 0), 0);
}

TEST(WeaknessRanking, RankedByEvidenceWithTheReasonForEach) {
    std::vector<Step> steps;
    // F missed once in ten (taken for E); "/" copied right in its one try.
    for (int i = 0; i < 10; ++i) steps.push_back({u'F', i == 3 ? u'E' : u'F'});
    steps.push_back({u'/', u'/'});
    // H taken for 5 twice, left out once, right twice; 5 itself right twice.
    for (char16_t typed : {u'5', u'5', char16_t{0}, u'H', u'H'}) steps.push_back({u'H', typed});
    for (int i = 0; i < 2; ++i) steps.push_back({u'5', u'5'});
    // S always right, twice of four slowly.
    for (double s : {0.4, 2.5, 0.6, 3.0}) steps.push_back({u'S', u'S', s});
    const WeaknessModel m = learned(steps);

    const auto weak = m.weakest(10);
    std::map<char16_t, std::size_t> place;
    for (std::size_t i = 0; i < weak.size(); ++i) place[weak[i].ch] = i;
    // E was only ever typed, never sent: not listed.
    ASSERT_EQ(place.size(), 5u);
    EXPECT_LT(place[u'F'], place[u'/']);
    EXPECT_EQ(weak[0].ch, u'H');
    EXPECT_LT(place[u'5'], place[u'/']);  // typed for H: mixed up with it
    EXPECT_LT(place[u'S'], place[u'/']);
    for (std::size_t i = 1; i < weak.size(); ++i)
        EXPECT_GE(weak[i - 1].trouble_bound, weak[i].trouble_bound);

    const struct {
        char16_t ch;
        std::u16string_view why;
        int misses;
    } reasons[] = {
        {u'F', u"taken for E \u00d71", 1},
        {u'/', u"", 0},
        {u'H', u"taken for 5 \u00d72, left out \u00d71", 3},
        {u'5', u"typed for H \u00d72", 0},
        {u'S', u"slow \u00d72", 0},
    };
    for (const auto& r : reasons) {
        SCOPED_TRACE(static_cast<char>(r.ch));
        const CharWeakness& w = weak[place[r.ch]];
        EXPECT_EQ(weakness_reasons(w), r.why);
        EXPECT_EQ(w.misses, r.misses);
    }
}

// The characters sent worst are ranked by the rule of the weakest copied ones: a
// character wrong once in its only try says less than one wrong half the time in
// twenty, and one never wrong is not listed.
TEST(WeaknessRanking, TheCharactersSentWorstAreRankedAsTheCopiedOnesAre) {
    const std::vector<SentCount> counts = {
        {u'A', 20, 10}, {u'B', 1, 1}, {u'C', 50, 0}, {u'D', 100, 10}, {u'E', 3, 5},
    };
    const std::vector<CharWeakness> worst = worst_sent(counts, 10);
    std::u16string order;
    for (const CharWeakness& w : worst) order += w.ch;
    EXPECT_TRUE(order == u"EABD") << std::string(order.begin(), order.end());
    // The copied ones' rule, with a wrong character as a miss.
    for (const CharWeakness& w : worst) {
        EXPECT_LE(w.misses, w.copies);
        EXPECT_DOUBLE_EQ(w.trouble_bound, trouble_rate_bound(w.misses, w.copies));
    }
    EXPECT_EQ(worst_sent(counts, 2).size(), 2u);
    EXPECT_TRUE(worst_sent({}, 10).empty());
}
