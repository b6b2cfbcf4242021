// Demo works a pile-up by itself for a whole contest hour in every contest type, on
// a clock moved in small steps: the contacts are numbered once each and without a
// gap, it never stands still, every contact checks out (it copies from the truth),
// the careless operators are worked at their share, and the hour ends the contest.
#include <gtest/gtest.h>

#include <set>

#include "pileup_rig.h"

namespace {

TEST(PileupDemo, WorksAWholeHourInEveryContestType) {
    for (int type = kRstSerial; type <= kCaCountyState; ++type) {
        SeededRandom random(100 + type);
        PileupRig rig(random);
        rig.choose_contest(type);
        rig.view.mode_index = kModeDemo;
        rig.engine->set_callers(4);
        rig.engine->set_lid_percent(30);
        rig.engine->cq();
        EXPECT_EQ(rig.sim.mode_index, kModeDemo);

        // The longest stretch in which nobody sent anything: Demo answers as a human
        // would, within two seconds.
        double longest_still = 0, still = 0;
        const double step = 0.05;
        for (double t = 0; t < 3700 && rig.engine->phase() != PileupEngine::Phase::kOver;
             t += step) {
            rig.clock.advance_seconds(step);
            rig.engine->poll();
            still = rig.engine->quiet() ? still + step : 0;
            longest_still = std::max(longest_still, still);
        }
        EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kOver) << type;
        EXPECT_TRUE(rig.view.closed);
        EXPECT_LT(longest_still, 2.5) << type;

        const auto& contacts = rig.engine->contacts();
        EXPECT_GT(contacts.size(), 100u) << type;
        EXPECT_EQ(rig.view.log.size(), contacts.size());
        std::set<Text> calls;
        int careless = 0;
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            EXPECT_EQ(contacts[i].number, static_cast<int>(i + 1));
            EXPECT_EQ(contacts[i].verdict, Verdict::kCorrect) << i;
            EXPECT_TRUE(calls.insert(contacts[i].true_call).second) << "worked twice";
            careless += contacts[i].lid != LidMistake::kNone;
        }
        EXPECT_NEAR(careless / double(contacts.size()), 0.3, 0.08) << type;
        const PileupStats& s = rig.engine->stats();
        EXPECT_GT(s.gave_up, 0);
        EXPECT_GT(s.out_of_turn_calls, 0);
        // The pile stays around the setting: everyone who joined was worked, gave up
        // or is still calling at the end.
        EXPECT_EQ(s.joined, static_cast<int>(contacts.size()) + s.gave_up +
                                static_cast<int>(rig.engine->callers().size()));
    }
}

}  // namespace
