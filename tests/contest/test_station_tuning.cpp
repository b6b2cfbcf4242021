// Tuning: the station's pitch, speed, call, opening, serial, exchange and answer.
#include <gtest/gtest.h>

#include "contest/contest_rig.h"
#include "contest/station_tuning.h"

namespace {

// One row holds the two operator settings, the two scripted draws and the values the keyer must
// end up with.
struct SoundCase {
    int pitch_setting, speed_setting;
    std::uint32_t pitch_draw, speed_draw;
    int f, dot_samples;
};

// The pitch is the setting minus 49 plus a draw below 100, so 600 spans 551 to 650. The speed is
// the setting minus 1 plus a draw below 3, and a dot lasts 9600 divided by that speed, in whole
// samples: setting 20 with draw 1 stays at 20 wpm and gives 480.
TEST(TuningSound, PitchAndSpeedNearTheOperatorsSettings) {
    const SoundCase cases[] = {
        {600, 5, 0, 0, 551, 2400},                               // lowest speed 4 wpm
        {600, 5, 99, 1, 650, 1920},                              // 5 wpm
        {600, 5, 49, 2, 600, 1600},                              // 6 wpm
        {700, 20, 49, 1, 700, 480}, {900, 75, 99, 2, 950, 126},  // 76 wpm: 9600 div 76
        {900, 75, 0, 0, 851, 129},                               // 74 wpm
    };
    for (const auto& c : cases) {
        ContestRig rig;
        rig.view.pitch = c.pitch_setting;
        rig.view.speed = c.speed_setting;
        // Scripted values are handed out in the order tune() draws, pitch first and speed second.
        // Swapping those draws in the code would give each the other's number.
        rig.random.script({c.pitch_draw, c.speed_draw});
        rig.tuning.tune();
        EXPECT_EQ(static_cast<int>(rig.keyer.f), c.f) << c.pitch_setting << " " << c.pitch_draw;
        EXPECT_EQ(rig.keyer.dot_samples, c.dot_samples) << c.speed_setting << " " << c.speed_draw;
        // tune() goes on to draw the opening and more, so only a minimum is required here. It has
        // to be an ASSERT because the next lines index the first two entries.
        ASSERT_GE(rig.random.asked().size(), 2u);
        EXPECT_EQ(rig.random.asked()[0], 100u);
        EXPECT_EQ(rig.random.asked()[1], 3u);
    }
}

TEST(TuningHandOver, LeavesTheStationWaitingForItsCall) {
    ContestRig rig;
    // The values set before the call differ from those expected after it, so a field that tune()
    // left alone would show up as a failure.
    rig.sim.qso_state = 5;
    rig.sim.wait_ticks = 1;
    rig.view.reply_caption = u"";
    rig.keyer.send_text = u"TU GL";
    rig.tuning.tune();
    EXPECT_EQ(rig.sim.qso_state, 3);
    EXPECT_EQ(rig.sim.wait_ticks, 0);
    EXPECT_EQ(rig.view.reply_caption, u"Call >");
    EXPECT_EQ(rig.view.robot_clears, 1);
    EXPECT_EQ(rig.view.focus_count, 1);
    EXPECT_EQ(rig.sim.station_call, u"K5ZZ");
    EXPECT_TRUE(rig.keyer.send_text.empty());  // the keyer was stopped
    EXPECT_FALSE(rig.keyer.key_down);
}

// The call is drawn once per tune, and the operator's own call reaches the draw as typed, still in
// lower case.
TEST(TuningHandOver, CallDrawnForThePoolTypeAndOperator) {
    ContestRig rig;
    rig.view.pool = kPoolUsa;
    rig.view.contest = kTxCountyState;
    rig.view.my_call = u"w5xyz";
    rig.tuning.tune();
    ASSERT_EQ(rig.draws.size(), 1u);
    EXPECT_EQ(rig.draws[0].pool, kPoolUsa);
    EXPECT_EQ(rig.draws[0].contest, kTxCountyState);
    EXPECT_EQ(rig.draws[0].my_call, u"w5xyz");
}

// An enabled box is read once and then disabled, so later tunes keep the latched mode whatever the
// box shows: in the last row the box says Demo and the mode stays S&P. An index of -1 is latched
// like any other.
TEST(TuningLatch, TakesTheModeOnlyWhileTheBoxIsEnabled) {
    struct Case {
        bool enabled;
        int box_index, mode_before, mode_after;
        bool enabled_after;
    } cases[] = {
        {true, kModeSnp, kModeRun, kModeSnp, false},
        {true, -1, kModeRun, -1, false},
        {false, kModeDemo, kModeSnp, kModeSnp, false},
    };
    for (const auto& c : cases) {
        ContestRig rig;
        rig.view.mode_enabled = c.enabled;
        rig.view.mode_index = c.box_index;
        rig.sim.mode_index = c.mode_before;
        rig.tuning.tune();
        EXPECT_EQ(rig.sim.mode_index, c.mode_after);
        EXPECT_EQ(rig.view.mode_enabled, c.enabled_after);
    }
}

// S&P chooses among six CQ forms. The other modes here, no selection (-1) included, share a draw
// of seven: 0, 1 and 3 give the call once, 4 and 5 twice, and 6 addresses the operator by call.
TEST(TuningOpening, FormsPerMode) {
    struct Case {
        int mode;
        std::uint32_t draw;
        const char16_t* msg;
    } cases[] = {
        {kModeSnp, 0, u"TEST K5ZZ K5ZZ"},
        {kModeSnp, 1, u"CQ TEST K5ZZ K5ZZ"},
        {kModeSnp, 2, u"K5ZZ K5ZZ TEST"},
        {kModeSnp, 3, u"TEST K5ZZ"},
        {kModeSnp, 4, u"TEST K5ZZ K5ZZ TEST"},
        {kModeSnp, 5, u"CQ CQ TEST K5ZZ K5ZZ"},
        {kModeRun, 0, u"K5ZZ"},
        {kModeRun, 3, u"K5ZZ"},
        {kModeRun, 4, u"K5ZZ K5ZZ"},
        {kModeRun, 5, u"K5ZZ K5ZZ"},
        {kModeRun, 6, u"QX0DAH de K5ZZ K5ZZ K"},
        {kModeDemo, 6, u"QX0DAH de K5ZZ K5ZZ K"},
        {kModePractice, 1, u"K5ZZ"},
        {-1, 4, u"K5ZZ K5ZZ"},
    };
    for (const auto& c : cases) {
        FakeRandom random{c.draw};
        EXPECT_EQ(opening_message(random, c.mode, u"K5ZZ", u"QX0DAH"), c.msg)
            << c.mode << " " << c.draw;
        // Exactly one draw is allowed. An extra one would shift each later value in the tests that
        // script a whole tune.
        EXPECT_EQ(random.asked(), (std::vector<std::uint32_t>{c.mode == kModeSnp ? 6u : 7u}));
    }
}

// The serial comes from v = 1001 plus a draw below k, with the first digit dropped and at most six
// digits kept. With k = 180 the largest draw, 179, gives 1180 and so "180". During the first ten
// seconds k is 0, and the generator is still asked, with a bound of 0.
TEST(TuningSerial, GrowsWithTheContestClock) {
    struct Case {
        double seconds;
        std::uint32_t k;  // the bound asked of the generator
        std::uint32_t draw;
        const char16_t* serial;
    } cases[] = {
        {0, 0, 0, u"001"},
        {9.9, 0, 0, u"001"},
        {10, 1, 0, u"001"},
        {19.9, 1, 0, u"001"},
        {20, 2, 1, u"002"},
        {1800, 180, 0, u"001"},
        {1800, 180, 179, u"180"},
        {1805, 180, 179, u"180"},
        {10000, 1000, 999, u"000"},           // v = 2000 loses its leading digit
        {10050, 1005, 1004, u"005"},          // v = 2005
        {90000, 9000, 8999, u"0000"},         // v = 10000: four digits
        {1e8, 10000000, 9999999, u"000100"},  // v = 10001000: six digits at most
    };
    for (const auto& c : cases) {
        const DateTime start = 46000.5;
        // Times are in days and k counts whole ten-second steps. A start of 46000.5 plus a few
        // seconds is not exact in a double, yet 10 seconds must count as 1 step and 9.9 as none.
        std::int64_t k = serial_intervals(start + c.seconds / 86400.0, start);
        EXPECT_EQ(k, c.k) << c.seconds;
        FakeRandom random{c.draw};
        EXPECT_EQ(draw_serial(random, k), c.serial) << c.seconds;
        EXPECT_EQ(random.asked(), std::vector<std::uint32_t>{c.k});
    }
}

// The clock stands a tenth of a day before the start, which is -864 steps. The two functions
// together must turn that into the first serial and not into a huge bound or a negative number.
TEST(TuningSerial, ClockSetBackGivesTheFirstSerial) {
    FakeRandom random;
    EXPECT_EQ(draw_serial(random, serial_intervals(46000.4, 46000.5)), u"001");
}

TEST(TuningSerial, WholeTuneReadsTheClock) {
    ContestRig rig;
    rig.clock.advance_minutes(30);
    // The serial is the fourth draw, after pitch, speed and opening. Thirty minutes are 1800
    // seconds or 180 steps, so 179 is the highest draw possible.
    rig.random.script({0, 0, 0, 179});
    rig.tuning.tune();
    EXPECT_EQ(rig.sim.serial_no, u"180");
    EXPECT_EQ(rig.random.asked()[3], 180u);
}

// The form is the scripted draw that selects how far the numbers are cut.
struct RstCase {
    const char16_t* serial;
    std::uint32_t form;
    const char16_t* exchange;
};

// Form 0 sends 599 and plain digits, form 1 shortens only the report to 5NN, and form 2 also turns
// each 0 of the serial into T and each 9 into N, so "0905" becomes "TNT5".
TEST(TuningExchange, RstFormsWithCutNumbers) {
    const RstCase cases[] = {
        {u"090", 0, u" 599 090"}, {u"090", 1, u" 5NN 090"},   {u"090", 2, u" 5NN TNT"},
        {u"109", 2, u" 5NN 1TN"}, {u"999", 2, u" 5NN NNN"},   {u"100", 2, u" 5NN 1TT"},
        {u"123", 2, u" 5NN 123"}, {u"0905", 2, u" 5NN TNT5"},
    };
    for (const auto& c : cases) {
        SimulatorState sim;
        sim.serial_no = c.serial;
        // This contest type sends no county, so whatever is stored there has to survive.
        sim.county = u"KEEP";
        FakeRandom random{c.form};
        compose_exchange(random, sim, kRstSerial);
        EXPECT_EQ(sim.station_exchange, c.exchange) << text_to_utf8(c.serial) << " " << c.form;
        EXPECT_EQ(sim.county, u"KEEP");
        EXPECT_EQ(random.asked(), std::vector<std::uint32_t>{3});
    }
}

// The pick chooses the table entry and the form the order of the two parts; pick_bound is the
// range the code must ask for, which can be larger than the table.
struct CountyCase {
    int type;
    const char16_t* call;
    std::uint32_t pick, form;
    std::uint32_t pick_bound;
    const char16_t* county;  // after the pick
    const char16_t* exchange;
};

// Tables whose entries name their place, so that a pick shows which index it took.
SimulatorState numbered_tables() {
    SimulatorState sim;
    auto fill = [](auto& table, const char16_t* prefix) {
        for (std::size_t i = 0; i < table.size(); ++i) {
            std::string n = std::to_string(i);
            table[i] = Text(prefix) + Text(n.begin(), n.end());
        }
    };
    fill(sim.tx_counties, u"TX");
    fill(sim.ca_counties, u"CA");
    fill(sim.tx_county_states, u"TS");
    fill(sim.ca_county_states, u"CS");
    // Out-of-state picks reach at most 58 + 48 = 106 in the California table and 253 + 48 = 301 in
    // the Texas one, so these two blank entries lie just beyond them.
    sim.ca_county_states[107] = u"";
    sim.tx_county_states[302] = u"";
    sim.county = u"PREV";
    sim.serial_no = u"042";
    return sim;
}

// For the plain county types the bound exceeds the table: Texas asks for 254 with 252 as the last
// index, California for 63 with 57 as the last. A pick past the end leaves the previous county in
// place, and the exchange is built from it. In the state types W1AW/5 counts as Texas, the 5 after
// the stroke outweighing the 1.
TEST(TuningExchange, CountyPicksAndForms) {
    const CountyCase cases[] = {
        {kTxCounty, u"K5ZZ", 0, 0, 254, u"TX0", u"TX0  599 "},
        {kTxCounty, u"K5ZZ", 252, 1, 254, u"TX252", u" 599  TX252"},
        {kTxCounty, u"K5ZZ", 253, 1, 254, u"PREV", u" 599  PREV"},  // past the table
        {kCaCounty, u"K6ZZ", 57, 0, 63, u"CA57", u"CA57 042"},
        {kCaCounty, u"K6ZZ", 3, 1, 63, u"CA3", u"042 CA3"},
        {kCaCounty, u"K6ZZ", 58, 1, 63, u"PREV", u"042 PREV"},
        {kCaCounty, u"K6ZZ", 62, 0, 63, u"PREV", u"PREV 042"},
        // In-state by the district digit, out-of-state items otherwise.
        {kTxCountyState, u"W1AW/5", 251, 0, 252, u"TS251", u"TS251  599 "},
        {kTxCountyState, u"N5A", 0, 1, 252, u"TS0", u" 599  TS0"},
        {kTxCountyState, u"W6XX", 0, 1, 49, u"TS253", u" 599  TS253"},
        {kTxCountyState, u"W6XX", 48, 0, 49, u"TS301", u"TS301  599 "},
        {kCaCountyState, u"K6ZZ", 56, 0, 57, u"CS56", u"CS56 042"},
        {kCaCountyState, u"AA1A", 0, 1, 49, u"CS58", u"042 CS58"},
        {kCaCountyState, u"K5ZZ", 48, 1, 49, u"CS106", u"042 CS106"},
    };
    for (const auto& c : cases) {
        SimulatorState sim = numbered_tables();
        sim.station_call = c.call;
        // The entry is drawn before the form, and both draws are made even when the pick falls
        // past the table.
        FakeRandom random{c.pick, c.form};
        compose_exchange(random, sim, c.type);
        EXPECT_EQ(sim.county, c.county) << c.type << " " << c.pick;
        EXPECT_EQ(sim.station_exchange, c.exchange) << c.type << " " << c.pick;
        EXPECT_EQ(random.asked(), (std::vector<std::uint32_t>{c.pick_bound, 2}));
    }
}

// Index 10 lies inside the table, so its blank entry is taken and replaces "PREV". That differs
// from a pick past the end, which keeps the old county.
TEST(TuningExchange, EmptyTableGivesAnEmptyCounty) {
    SimulatorState sim;
    sim.county = u"PREV";
    sim.serial_no = u"007";
    FakeRandom random{10, 1};
    compose_exchange(random, sim, kCaCounty);
    EXPECT_EQ(sim.county, u"");
    EXPECT_EQ(sim.station_exchange, u"007 ");
}

// These types must not draw at all, and the exchange already stored stays as it was.
TEST(TuningExchange, NoContestTypeKeepsThePreviousExchange) {
    for (int type : {static_cast<int>(kUserDefined), -1}) {
        SimulatorState sim;
        sim.station_exchange = u" 599 017";
        FakeRandom random;
        compose_exchange(random, sim, type);
        EXPECT_EQ(sim.station_exchange, u" 599 017");
        EXPECT_TRUE(random.asked().empty());
    }
}

// Draws 0 to 6 wrap the exchange, sent twice, in different words; 7 to 11 send it once and bare,
// so five draws in twelve give the short answer. No blank is added before the exchange, because
// this one brings its own.
TEST(TuningReply, AnswerForms) {
    const char16_t* x = u" 599 042";
    const char16_t* expected[12] = {
        u"RR 599 042 599 042",
        u"TU 599 042 599 042",
        u"QX0DAH RR 599 042 599 042",
        u"QX0DAH TU 599 042 599 042",
        u"QX0DAH RR 599 042 599 042 BK",
        u"QX0DAH 599 042 599 042",
        u"QX0DAH 599 042 599 042 #",
        x,
        x,
        x,
        x,
        x,
    };
    for (std::uint32_t d = 0; d < 12; ++d) {
        FakeRandom random{d};
        EXPECT_EQ(compose_reply(random, u"QX0DAH", x), expected[d]) << d;
    }
    // The California forms run together where x has no blank at its ends.
    FakeRandom random{1};
    EXPECT_EQ(compose_reply(random, u"QX0DAH", u"LANG 042"), u"TULANG 042LANG 042");
}

TEST(TuningReply, WholeTuneWithAnEmptyCallBox) {
    ContestRig rig;
    // With no operator call the reply form 2 still writes the blank that follows the call, hence
    // the leading blank in the expected reply.
    rig.view.my_call = u"";
    //                pitch speed opening serial form reply
    rig.random.script({0, 0, 0, 0, 0, 2});
    rig.tuning.tune();
    EXPECT_EQ(rig.sim.station_exchange, u" 599 001");
    EXPECT_EQ(rig.sim.station_reply, u" RR 599 001 599 001");
    // This pins the number and order of the draws in a whole tune. The serial's bound is 0 because
    // the clock has not moved since the start.
    EXPECT_EQ(rig.random.asked(), (std::vector<std::uint32_t>{100, 3, 7, 0, 3, 12}));
}

}  // namespace
