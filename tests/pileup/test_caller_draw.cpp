// New callers: pitches around the operator's within the spread (some zero-beat), their
// own speed and loudness, fading, and careless operators at the share the operator
// set, each with one mistake.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "contest/draw_station_call.h"
#include "pileup/caller_draw.h"
#include "pileup_rig.h"

namespace {

// The serial of an exchange with cut numbers ("5NN 1T7") in digits again.
Text uncut(Text exchange) {
    for (std::size_t i = 5; i < exchange.size(); ++i) {
        if (exchange[i] == u'T') exchange[i] = u'0';
        if (exchange[i] == u'N') exchange[i] = u'9';
    }
    return exchange;
}

CallerDrawContext context(int type, int lid_percent) {
    static SimulatorState tables = [] {
        SimulatorState s;
        fill_test_counties(s);
        return s;
    }();
    CallerDrawContext ctx;
    ctx.tables = &tables;
    ctx.contest_type = type;
    ctx.pool_choice = type == kRstSerial ? kPoolIntern : kPoolUsa;
    ctx.my_call = u"QX0DAH";
    ctx.wpm = 28;
    ctx.lid_percent = lid_percent;
    ctx.level_spread_db = 15;
    ctx.serial_intervals = 300;
    return ctx;
}

TEST(CallerDraw, EightCallersSitWithinTheSpread) {
    SeededRandom random(7);
    const CallerDrawContext ctx = context(kRstSerial, 0);
    for (int pile = 0; pile < 200; ++pile) {
        std::vector<double> pitches;
        Text county;
        for (int i = 0; i < 8; ++i) {
            const PileupCaller c = draw_caller(random, ctx, draw_station_call, pitches, county, i);
            EXPECT_GE(c.voice.pitch_offset_hz, -300);
            EXPECT_LE(c.voice.pitch_offset_hz, 300);
            EXPECT_GE(c.voice.wpm, 25);
            EXPECT_LE(c.voice.wpm, 33);
            EXPECT_LE(c.voice.level_db, 0);
            EXPECT_GE(c.voice.level_db, -15);
            EXPECT_GE(c.max_tries, 3);
            EXPECT_LE(c.max_tries, 5);
            pitches.push_back(c.voice.pitch_offset_hz);
        }
    }
}

// The callers' speeds as the operator sets them around the own speed: every speed
// drawn lies in the range and both ends are reached; never below 5 wpm; a range
// past the limit is held at it, and one given the wrong way round is taken as meant.
TEST(CallerDraw, CallerSpeedsStayInTheRangeSetAndReachBothEnds) {
    struct Case {
        const char* name;
        int operator_wpm;
        CallerSpeedRange range;
        int slowest, fastest;  // the speeds expected at the ends
    } cases[] = {
        {"the usual range", 28, {}, 25, 33},
        {"even around the operator", 20, {-4, 4}, 16, 24},
        {"all faster", 30, {2, 6}, 32, 36},
        {"one speed", 25, {0, 0}, 25, 25},
        {"the wrong way round", 25, {3, -2}, 23, 28},
        {"past the limit", 40, {-50, 50}, 20, 60},
        {"never below 5 wpm", 8, {-6, -1}, 5, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeededRandom random(11);
        CallerDrawContext ctx = context(kRstSerial, 0);
        ctx.wpm = c.operator_wpm;
        ctx.speeds = c.range;
        std::set<int> seen;
        Text county;
        for (int i = 0; i < 400; ++i) {
            const int wpm = draw_caller(random, ctx, draw_station_call, {}, county, i).voice.wpm;
            EXPECT_GE(wpm, c.slowest);
            EXPECT_LE(wpm, c.fastest);
            seen.insert(wpm);
        }
        EXPECT_EQ(*seen.begin(), c.slowest);
        EXPECT_EQ(*seen.rbegin(), c.fastest);
    }
}

// Callers gather around the operator's pitch: a third of them within 10 Hz of it
// (most of those zero-beat), most within 150 Hz, none beyond 300, as many below as
// above. Two callers within a few hertz of each other happen in about half of the
// four-caller pile-ups.
TEST(CallerDraw, CallersGatherAroundThePitchAndSomeSitOnTopOfEachOther) {
    SeededRandom random(21);
    const int piles = 5000;
    int within_10 = 0, within_150 = 0, below = 0, close_pair = 0;
    for (int pile = 0; pile < piles; ++pile) {
        std::vector<double> offsets;
        for (int i = 0; i < 4; ++i) {
            const double o = draw_caller_offset(random);
            ASSERT_LE(std::fabs(o), 300);
            within_10 += std::fabs(o) <= 10;
            within_150 += std::fabs(o) <= 150;
            below += o < 0;
            offsets.push_back(o);
        }
        bool pair = false;
        for (std::size_t a = 0; a < offsets.size(); ++a)
            for (std::size_t b = a + 1; b < offsets.size(); ++b)
                pair = pair || std::fabs(offsets[a] - offsets[b]) <= 10;
        close_pair += pair;
    }
    const double n = 4.0 * piles;
    EXPECT_NEAR(within_10 / n, 1.0 / 3, 0.05);
    EXPECT_GT(within_150 / n, 0.75);
    EXPECT_LT(within_150 / n, 0.9);
    EXPECT_NEAR(below / n, 0.5, 0.02);
    EXPECT_NEAR(close_pair / double(piles), 0.5, 0.1);
}

TEST(CallerDraw, TheFirstAndLastDrawsReachTheEdgesAndTheMiddleIsThePitch) {
    struct Case {
        std::uint32_t draw;
        double lo, hi;
    };
    for (Case c : {Case{0, -300, -280}, Case{kCallerOffsetSteps - 1, 280, 300},
                   Case{kCallerOffsetSteps / 2, -0.5, 0.5}}) {
        FakeRandom scripted{c.draw};
        const double o = draw_caller_offset(scripted);
        EXPECT_GE(o, c.lo) << c.draw;
        EXPECT_LE(o, c.hi) << c.draw;
    }
}

TEST(CallerDraw, EveryCallerFadesAQuarterFlutterAndSomeSendTheirCallTwice) {
    SeededRandom random(3);
    const CallerDrawContext ctx = context(kRstSerial, 0);
    int fading = 0, flutters = 0, twice = 0;
    std::set<std::uint64_t> keys;
    const int n = 3000;
    Text county;
    for (int i = 0; i < n; ++i) {
        const PileupCaller c = draw_caller(random, ctx, draw_station_call, {}, county, i);
        fading += c.voice.fading;
        flutters += c.voice.flutters;
        twice += c.sends_twice;
        // Each caller's fading runs on from one of its calls to the next, its own.
        EXPECT_NE(c.voice.fading_key, 0u);
        keys.insert(c.voice.fading_key);
        EXPECT_EQ(c.calling_text(), c.sends_twice ? c.call + u" " + c.call : c.call);
    }
    EXPECT_EQ(fading, n);
    EXPECT_EQ(keys.size(), std::size_t(n));
    EXPECT_NEAR(flutters / double(n), 0.25, 0.03);
    EXPECT_NEAR(twice / double(n), 1.0 / 3, 0.04);
}

// Each mistake at its share: with 40 % careless operators and four mistakes possible
// in the RST contest, each comes from a tenth of the callers; where a mistake cannot
// happen (no serial sent in Texas, no report in California) the others share it.
TEST(CallerDraw, EachLidMistakeAppearsAtItsShare) {
    struct Case {
        int type;
        std::map<LidMistake, double> share;
    } cases[] = {
        {kRstSerial,
         {{LidMistake::kWrongSerial, 0.10},
          {LidMistake::kOddReport, 0.10},
          {LidMistake::kOutOfTurn, 0.10},
          {LidMistake::kTakesNearMiss, 0.10}}},
        {kTxCounty,
         {{LidMistake::kWrongSerial, 0.0},
          {LidMistake::kOddReport, 0.4 / 3},
          {LidMistake::kOutOfTurn, 0.4 / 3},
          {LidMistake::kTakesNearMiss, 0.4 / 3}}},
        {kCaCountyState,
         {{LidMistake::kWrongSerial, 0.4 / 3},
          {LidMistake::kOddReport, 0.0},
          {LidMistake::kOutOfTurn, 0.4 / 3},
          {LidMistake::kTakesNearMiss, 0.4 / 3}}},
    };
    for (const Case& k : cases) {
        SeededRandom random(11);
        const CallerDrawContext ctx = context(k.type, 40);
        std::map<LidMistake, int> seen;
        const int n = 6000;
        Text county;
        for (int i = 0; i < n; ++i) {
            const PileupCaller c = draw_caller(random, ctx, draw_station_call, {}, county, i);
            ++seen[c.lid];
            switch (c.lid) {
                case LidMistake::kWrongSerial:
                    // Sends a serial one digit off, then the right one.
                    EXPECT_NE(c.sent_serial, c.serial);
                    EXPECT_EQ(c.sent_serial.size(), c.serial.size());
                    EXPECT_NE(uncut(c.exchange).find(c.sent_serial), Text::npos)
                        << text_to_utf8(c.exchange);
                    EXPECT_TRUE(c.reply.ends_with(u" NR " + c.serial)) << text_to_utf8(c.reply);
                    break;
                case LidMistake::kOddReport:
                    EXPECT_NE(c.report, u"599");
                    EXPECT_NE(c.exchange.find(c.report), Text::npos) << text_to_utf8(c.exchange);
                    EXPECT_EQ(c.exchange.find(u"599"), Text::npos) << text_to_utf8(c.exchange);
                    break;
                default:
                    EXPECT_EQ(c.sent_serial, c.serial);
                    EXPECT_EQ(c.report, u"599");
                    break;
            }
        }
        for (const auto& [mistake, share] : k.share)
            EXPECT_NEAR(seen[mistake] / double(n), share, 0.015)
                << k.type << " mistake " << static_cast<int>(mistake);
        EXPECT_NEAR(seen[LidMistake::kNone] / double(n), 0.6, 0.02) << k.type;
    }
}

TEST(CallerDraw, NoLidsWhenTheShareIsNil) {
    SeededRandom random(5);
    const CallerDrawContext ctx = context(kRstSerial, 0);
    Text county;
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(draw_caller(random, ctx, draw_station_call, {}, county, i).lid,
                  LidMistake::kNone);
}

TEST(CallerDraw, ATakenCallIsDrawnAgain) {
    SeededRandom random(9);
    CallerDrawContext ctx = context(kRstSerial, 0);
    std::vector<Text> seen;
    ctx.call_taken = [&](const Text& call) {
        return std::find(seen.begin(), seen.end(), call) != seen.end();
    };
    Text county;
    for (int i = 0; i < 300; ++i) {
        const PileupCaller c = draw_caller(random, ctx, draw_station_call, {}, county, i);
        EXPECT_EQ(std::find(seen.begin(), seen.end(), c.call), seen.end()) << text_to_utf8(c.call);
        seen.push_back(c.call);
    }
}

}  // namespace
