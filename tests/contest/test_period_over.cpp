// The contest period ends with the first contact logged after the hour. The window
// may stay open after that (the settings could not be saved and the operator chose
// to stay), but the contest does not go on: no station is tuned, no copy is judged
// and nothing is logged again.
#include "contest/engine_script.h"

namespace {

// The contact logged at 60:00 closed the period; the window's close was given up.
void period_ended(ContestRig& r, int mode) {
    r.view.mode_index = mode;
    r.sim.mode_index = mode;
    r.clock.advance_seconds(3600);
    r.sim.qso_state = 4;
    r.sim.station_call = u"K5ZZ";
    r.sim.serial_no = u"042";
    r.view.entry = u"042";
    r.engine.tick();
    ASSERT_TRUE(r.view.closed);
    ASSERT_EQ(r.view.log.size(), 1u);
    r.view.closed = false;
    r.view.timer_running = true;  // the window started its timer again
}

TEST(PeriodOver, NothingContestRelatedHappensAfterTheHour) {
    struct Case {
        const char* what;
        int mode;
        std::function<void(ContestRig&)> act;
    } cases[] = {
        {"the serial typed again", kModeRun, [](ContestRig& r) { r.view.entry = u"042"; }},
        {"the call typed", kModeRun, [](ContestRig& r) { r.view.entry = u"K5ZZ"; }},
        {"a query", kModeRun, [](ContestRig& r) { r.view.entry = u"?"; }},
        {"Tune", kModeRun, [](ContestRig& r) { r.tuning.tune(); }},
        {"Tune in S&P", kModeSnp, [](ContestRig& r) { r.tuning.tune(); }},
        {"Demo carries on", kModeDemo, [](ContestRig& r) { r.tuning.tune(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContestRig r;
        period_ended(r, c.mode);
        const std::size_t draws = r.draws.size();
        const std::size_t asked = r.random.asked().size();
        for (int second = 0; second < 30; ++second) {
            c.act(r);
            r.engine.tick();
            r.play_out();
        }
        EXPECT_EQ(r.view.log.size(), 1u);
        EXPECT_EQ(r.sim.worked_calls, u"K5ZZ.");
        EXPECT_EQ(r.draws.size(), draws);
        EXPECT_EQ(r.random.asked().size(), asked);
        EXPECT_EQ(r.keyer.chars_sent, 0);
        EXPECT_FALSE(r.view.closed);
    }
}

TEST(PeriodOver, CodePracticeStillSends) {
    ContestRig r;
    period_ended(r, kModeRun);
    r.sim.mode_index = kModePractice;  // the practice panel's Send latched it
    r.sim.station_call = r.sim.station_msg = u"VVV";
    r.sim.qso_state = 3;
    r.sim.wait_ticks = 0;
    r.engine.tick();
    EXPECT_TRUE(r.keyer.key_down);
    EXPECT_EQ(r.keyer.send_text, u"VVV");
}

}  // namespace
