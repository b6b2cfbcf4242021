// A pile-up worked with the operator's own key: what was read from the key is taken
// as a typed message is (a CQ, a call and exchange, a call keyed wrong), but it was
// heard already as the key's sidetone, so nothing is sounded again and the callers
// answer as soon as the operator stops; while the operator keys, the callers that
// hear it hold what they were about to send, the station worked included.
#include <gtest/gtest.h>

#include <set>

#include "pileup_rig.h"

namespace {

constexpr double kStep = 0.02;

// The ids of the callers that started sending at or after `since` seconds, with the
// first moment each did.
std::vector<AudioEvent> sends_since(const PileupRig& rig, double since) {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : rig.audio.of(AudioEvent::kCaller))
        if (e.at >= since) out.push_back(e);
    return out;
}

// A keyed CQ from nothing, and the callers heard out.
void keyed_pileup(PileupRig& rig) {
    rig.engine->set_callers(4);
    rig.engine->send_keyed(u"cq test qx0dah");
    rig.run_for(0.1);
    rig.until_quiet();
}

}  // namespace

TEST(PileupKeyed, AKeyedCqStartsThePileUpAndIsNotSoundedAgain) {
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SeededRandom random(seed);
        PileupRig rig(random);
        rig.engine->set_callers(4);
        rig.engine->send_keyed(u"cq test qx0dah");
        EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kCq) << seed;
        EXPECT_EQ(rig.view.mode_box_enabled(), false) << "the mode is latched, as by Tune";
        rig.until_quiet();
        EXPECT_TRUE(rig.audio.of(AudioEvent::kSidetone).empty()) << seed;
        const auto calls = sends_since(rig, 0);
        ASSERT_FALSE(calls.empty()) << seed;
        // The operator had finished: they answer from now, not after a CQ's length.
        for (const AudioEvent& e : calls) {
            EXPECT_GE(e.at, 0.1 - 1e-6) << seed;
            EXPECT_LE(e.at, 0.6 + kStep + 1e-6) << seed;
        }
    }
}

TEST(PileupKeyed, WhatWasKeyedIsWhatTheCallersTake) {
    struct Case {
        const char* what;
        // The message keyed, made from the call of the caller chosen.
        Text (*keyed)(const Text& call);
        bool worked;        // the chosen caller is worked
        bool corrects;      // it sends its call again, corrected
    };
    const Case cases[] = {
        {"its call and the exchange", [](const Text& c) { return c + u" 5NN 001"; }, true, false},
        {"its call alone", [](const Text& c) { return c; }, true, false},
        {"its call with a character not read",
         [](const Text& c) { return c.substr(0, 1) + u"_" + c.substr(2) + u" 5NN 001"; }, false, true},
        {"a call nobody has", [](const Text&) { return Text(u"JA1XYZ 5NN 001"); }, false, false},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            SeededRandom random(seed);
            PileupRig rig(random);
            keyed_pileup(rig);
            ASSERT_EQ(rig.engine->phase(), PileupEngine::Phase::kPicking);
            const PileupCaller target = rig.engine->callers().at(0);
            const double t = rig.engine->now_seconds();
            rig.engine->send_keyed(c.keyed(target.call));
            EXPECT_TRUE(rig.audio.of(AudioEvent::kSidetone).empty());
            const PileupCaller* worked = rig.engine->worked();
            EXPECT_EQ(worked != nullptr, c.worked);
            if (worked) {
                EXPECT_EQ(worked->id, target.id);
            }
            rig.run_for(1.0);
            std::set<int> answered;
            for (const AudioEvent& e : sends_since(rig, t)) {
                answered.insert(e.id);
                // Nobody waits for the keyed text to be sounded first.
                EXPECT_LE(e.at, t + 0.6 + kStep + 1e-6);
                if (e.id != target.id) continue;
                EXPECT_EQ(e.text, c.corrects ? target.call + u" " + target.call : target.reply);
            }
            EXPECT_EQ(answered.count(target.id) == 1, c.worked || c.corrects);
            if (c.worked || c.corrects) {
                EXPECT_EQ(answered.size(), 1u) << "only the one meant answers";
            }
        }
    }
}

TEST(PileupKeyed, CallersHoldWhileTheOperatorKeys) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        SeededRandom random(seed);
        PileupRig rig(random);
        rig.engine->set_callers(4);
        rig.engine->send_keyed(u"CQ TEST QX0DAH");
        rig.run_for(kStep, kStep);
        ASSERT_EQ(rig.engine->phase(), PileupEngine::Phase::kPicking);
        // The operator keys on at once (a call heard in the pile): the callers about
        // to answer hear it and wait, and keep waiting as long as the keying goes on.
        const double t = rig.engine->now_seconds();
        for (double s = 0; s < 3.0; s += kStep) {
            rig.engine->keying_by_hand(0.5);
            rig.run_for(kStep, kStep);
        }
        EXPECT_TRUE(sends_since(rig, t).empty());
        // Then what was keyed is over: a call nobody has; they call again in time.
        rig.engine->send_keyed(u"JA1XYZ");
        rig.run_for(8.0);
        EXPECT_FALSE(sends_since(rig, t).empty());

        // Working a station: its call keyed, then, before it answers, the exchange keyed
        // after a pause. It waits for the operator and answers once, after the exchange.
        rig.until_quiet();
        const PileupCaller target = rig.engine->callers().at(0);
        rig.engine->send_keyed(target.call);
        ASSERT_NE(rig.engine->worked(), nullptr);
        const double keyed_from = rig.engine->now_seconds();
        for (double s = 0; s < 1.5; s += kStep) {
            rig.engine->keying_by_hand(0.5);
            rig.run_for(kStep, kStep);
        }
        EXPECT_TRUE(sends_since(rig, keyed_from).empty());
        const double done = rig.engine->now_seconds();
        rig.engine->send_keyed(u"5NN 001");
        rig.run_for(1.0);
        const auto replies = sends_since(rig, keyed_from);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].id, target.id);
        EXPECT_EQ(replies[0].text, target.reply);
        EXPECT_GE(replies[0].at, done);
    }
}
