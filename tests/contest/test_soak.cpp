// A whole contest hour at an accelerated clock: the engine, tuning and the keyer on
// a device that plays each buffer for as long as its samples last, all on a fake
// clock, in Demo for every contest type and in Run with an operator who sometimes
// types a wrong call or serial and sometimes asks for a repeat. Over the hour the
// contacts are numbered without a gap, no state lasts for minutes, the period ends
// at 60:00, and memory grows with the log only.
#include <gtest/gtest.h>

#include "contest/soak_rig.h"

namespace {

using namespace soak;

void check_hour(const Soak& s, const Outcome& out) {
    ASSERT_GT(out.contacts, 40u);
    for (std::size_t i = 0; i < s.view.log.size(); ++i) {
        const Text& line = s.view.log[i];
        ASSERT_EQ(trim(line.substr(0, 4)), number_text(i + 1)) << text_to_utf8(line);
    }
    // The first contact logged at or after 60:00 ends it: never one before, and one
    // follows within a contact's length.
    EXPECT_GE(out.closed_at, 3600.0);
    EXPECT_LT(out.closed_at, 3600.0 + 60.0);
    EXPECT_NE(s.view.progress.find(u"Time remaining: 0 mins."), Text::npos)
        << text_to_utf8(s.view.progress);
    EXPECT_FALSE(s.view.timer_running);
    EXPECT_LT(out.longest_state, 120.0) << "a state lasted minutes";
    EXPECT_LT(out.longest_contact, 180.0) << "a contact took minutes";
    if (out.heap_measured) {
        EXPECT_LT(out.heap_growth, 16u * 1024u) << out.contacts << " contacts";
    }
}

const int kContestTypes[] = {kRstSerial, kTxCounty, kCaCounty, kTxCountyState, kCaCountyState};

TEST(Soak, DemoRunsTheWholeHourInEveryContestType) {
    for (int contest : kContestTypes) {
        SCOPED_TRACE("contest type " + std::to_string(contest));
        Soak s(1000u + static_cast<unsigned>(contest), kModeDemo, contest);
        const Outcome out = run_hour(s, nullptr);
        check_hour(s, out);
    }
}

TEST(Soak, RunWithAnOperatorWhoErrsAndAsks) {
    // The three forms of exchange the operator types: a serial, a Texas county after
    // 599, a serial and a California county.
    for (int contest : {kRstSerial, kTxCountyState, kCaCounty}) {
        SCOPED_TRACE("contest type " + std::to_string(contest));
        Soak s(2000u + static_cast<unsigned>(contest), kModeRun, contest);
        Operator op(s, 3000u + static_cast<unsigned>(contest));
        const Outcome out = run_hour(s, &op);
        check_hour(s, out);
        // The operator's mistakes and queries were part of the hour.
        EXPECT_GT(op.wrong, 10);
        EXPECT_GT(op.queries, 5);
    }
}

}  // namespace
