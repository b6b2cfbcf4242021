// New callers: pitches apart within the spread, their own speed and loudness, and
// careless operators at the share the operator set, each with one mistake.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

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

TEST(CallerDraw, EightCallersSitApartWithinTheSpread) {
    SeededRandom random(7);
    const CallerDrawContext ctx = context(kRstSerial, 0);
    for (int pile = 0; pile < 200; ++pile) {
        std::vector<double> pitches;
        Text county;
        for (int i = 0; i < 8; ++i) {
            const PileupCaller c = draw_caller(random, ctx, draw_station_call, pitches, county, i);
            EXPECT_GE(c.voice.pitch_offset_hz, -300);
            EXPECT_LE(c.voice.pitch_offset_hz, 300);
            for (double p : pitches) EXPECT_GE(std::fabs(p - c.voice.pitch_offset_hz), 30) << pile;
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

TEST(CallerDraw, ACrowdedBandStillFindsAFreeSlot) {
    // Draws that always land on the same pitch: the free slots are taken from the edge.
    FakeRandom zeros;
    std::vector<double> taken;
    for (int i = 0; i < 12; ++i) {
        const double p = draw_caller_offset(zeros, taken);
        for (double q : taken) EXPECT_GE(std::fabs(p - q), 30);
        taken.push_back(p);
    }
    EXPECT_EQ(taken.front(), -300);
    EXPECT_EQ(taken[1], -270);
}

TEST(CallerDraw, SomeFadeAndSomeSendTheirCallTwice) {
    SeededRandom random(3);
    const CallerDrawContext ctx = context(kRstSerial, 0);
    int fading = 0, twice = 0;
    const int n = 3000;
    Text county;
    for (int i = 0; i < n; ++i) {
        const PileupCaller c = draw_caller(random, ctx, draw_station_call, {}, county, i);
        fading += c.voice.fading;
        twice += c.sends_twice;
        EXPECT_EQ(c.calling_text(), c.sends_twice ? c.call + u" " + c.call : c.call);
    }
    EXPECT_NEAR(fading / double(n), 0.4, 0.04);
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
