// The pile-up in Run: callers answer the CQ, the operator works one by sending its
// call (or asks with part of it and "?"), the exchange is judged as in the one-station
// simulator and logged at the TU, and the callers not worked call again until they
// give up. Only what is sent counts: typing alone picks no one.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "contest/exchange_rules.h"
#include "contest/qso_engine.h"
#include "pileup/morse_timing.h"
#include "pileup_rig.h"

namespace {

// Calls handed out in order, so that a test knows who is in the pile.
CallDrawer calls_from(std::vector<Text> calls) {
    auto next = std::make_shared<std::size_t>(0);
    return [calls, next](RandomSource&, int, int, std::u16string_view) {
        return calls[(*next)++ % calls.size()];
    };
}

std::vector<Text> calls_of(const PileupEngine& engine) {
    std::vector<Text> out;
    for (const PileupCaller& c : engine.callers()) out.push_back(c.call);
    return out;
}

// The calls whose callers sent something at or after `since` seconds.
std::set<Text> senders_since(const PileupRig& rig, double since) {
    std::set<Text> out;
    for (const AudioEvent& e : rig.audio.of(AudioEvent::kCaller))
        if (e.at >= since)
            for (const PileupCaller& c : rig.engine->callers())
                if (c.id == e.id) out.insert(c.call);
    return out;
}

TEST(PileupEngine, CallersAnswerTheCqAtTheirOwnPitchesSoonAfterItEnds) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SeededRandom random(seed);
        PileupRig rig(random);
        rig.engine->set_callers(5);
        rig.engine->cq();
        ASSERT_EQ(rig.audio.of(AudioEvent::kSidetone).size(), 1u);
        const AudioEvent cq = rig.audio.of(AudioEvent::kSidetone)[0];
        EXPECT_EQ(cq.text, u"CQ TEST QX0DAH");
        EXPECT_EQ(cq.voice.pitch_offset_hz, 700);
        EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kCq);
        const double cq_end = morse_seconds(cq.text, 30);
        rig.until_quiet();

        const auto calls = rig.audio.of(AudioEvent::kCaller);
        EXPECT_GE(calls.size(), 4u);
        EXPECT_LE(calls.size(), 6u);
        EXPECT_EQ(calls.size(), rig.engine->callers().size());
        for (const AudioEvent& e : calls) {
            // Started by the poll after it was due: within one poll step of the window.
            EXPECT_GE(e.at, cq_end + 0.1 - 1e-6) << seed;
            EXPECT_LE(e.at, cq_end + 0.6 + 0.021) << seed;
            EXPECT_LE(std::fabs(e.voice.pitch_offset_hz), 300);
        }
        EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kPicking);
    }
}

// Callers whose draws are scripted: three join with 3, 4 and 5 tries to give, and
// nobody is ever picked, so they call round after round and leave one by one.
TEST(PileupEngine, CallersArriveAndGiveUpAfterTheirTries) {
    FakeRandom random;
    random.script({1});  // the pile's size this round: the setting (3)
    for (std::uint32_t i = 0; i < 3; ++i) {
        // pitch, speed, loudness, fading, twice, tries, careless, serial, exchange form, answer
        random.script({100 * i, 0, 0, 9, 1, i, 99, 0, 0, 7});
    }
    PileupRig rig(random);
    rig.engine =
        std::make_unique<PileupEngine>(rig.sim, rig.view, random, rig.clock, rig.audio,
                                       calls_from({u"K1AA", u"K2BB", u"K3CC", u"K4DD", u"K5EE"}));
    rig.engine->set_callers(3);
    rig.engine->cq();

    struct Round {
        std::vector<Text> calling;
        int gave_up;
    };
    // From the second round on every draw is 0: a pile of 2 at least, and joiners
    // with 3 tries.
    const Round expected[] = {
        {{u"K1AA", u"K2BB", u"K3CC"}, 0}, {{u"K1AA", u"K2BB", u"K3CC"}, 0},
        {{u"K1AA", u"K2BB", u"K3CC"}, 0}, {{u"K2BB", u"K3CC"}, 1},
        {{u"K3CC", u"K4DD"}, 2},          {{u"K4DD", u"K5EE"}, 3},
    };
    for (const Round& r : expected) {
        const int round = rig.engine->stats().rounds;
        while (rig.engine->stats().rounds == round) rig.run_for(0.1);
        EXPECT_EQ(calls_of(*rig.engine), r.calling) << "round " << rig.engine->stats().rounds;
        EXPECT_EQ(rig.engine->stats().gave_up, r.gave_up) << "round " << rig.engine->stats().rounds;
        // Each caller calls once in the round.
        const double start = rig.engine->now_seconds();
        rig.until_quiet();
        std::set<Text> expected_senders(r.calling.begin(), r.calling.end());
        EXPECT_EQ(senders_since(rig, start - 0.1), expected_senders);
    }
    EXPECT_EQ(rig.engine->stats().joined, 5);
}

struct PileFixture : ::testing::Test {
    // Four callers from a known list; every other draw is 0.
    void start(std::vector<Text> calls = {u"K1ABC", u"W4XY", u"DL4ZZ", u"K1ABD"}) {
        random.script({2});  // a pile of the setting (3) + 1
        rig.engine = std::make_unique<PileupEngine>(rig.sim, rig.view, random, rig.clock, rig.audio,
                                                    calls_from(calls));
        rig.engine->set_callers(3);
        rig.engine->cq();
        rig.run_for(0.1);
        while (rig.engine->phase() == PileupEngine::Phase::kCq) rig.run_for(0.05);
        rig.until_quiet();
        ASSERT_EQ(calls_of(*rig.engine), (std::vector<Text>(calls.begin(), calls.begin() + 4)));
    }
    FakeRandom random;
    PileupRig rig{random};
};

TEST_F(PileFixture, APartWithAQuerySentMakesOnlyTheMatchingCallersRepeat) {
    struct Case {
        const char16_t* typed;
        std::set<Text> repeat;
        const char16_t* left;  // the entry afterwards
    } cases[] = {
        {u"4?", {u"W4XY", u"DL4ZZ"}, u"4"},
        {u"K1?", {u"K1ABC", u"K1ABD"}, u"K1"},
        {u"?", {u"K1ABC", u"W4XY", u"DL4ZZ", u"K1ABD"}, u""},
        {u"ZZ?", {u"DL4ZZ"}, u"ZZ"},
        {u"9?", {}, u"9"},
    };
    start();
    for (const Case& c : cases) {
        // Typed only: nothing is sent, nobody repeats.
        const auto events = rig.audio.events.size();
        rig.view.entry = c.typed;
        rig.run_for(1);
        EXPECT_EQ(rig.audio.events.size(), events) << text_to_utf8(c.typed);
        const double before = rig.engine->now_seconds();
        rig.engine->send_entry();
        EXPECT_EQ(rig.view.entry, c.left) << text_to_utf8(c.typed);
        EXPECT_EQ(rig.audio.events.back().kind, AudioEvent::kSidetone);
        EXPECT_EQ(rig.audio.events.back().text, upper_ascii(c.typed));
        rig.until_quiet();
        rig.run_for(0.5);
        EXPECT_EQ(senders_since(rig, before), c.repeat) << text_to_utf8(c.typed);
        EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kPicking);
        rig.view.entry.clear();
    }
}

// The operator sends a call while the callers are calling again. Each case says
// whether the station called was still sending when the message started.
TEST_F(PileFixture, OnlyACallerThatHearsItsCallAnswersAndNobodyIsCut) {
    start();
    struct Case {
        const char* what;
        bool target_sending;
    } cases[] = {{"the station called still sends", true}, {"the station called listens", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // All call again, two at once and two a little later; the operator sends once
        // the first two have started.
        random.script({0, 300, 0, 300});
        rig.view.entry = u"?";
        rig.engine->send_entry();
        const std::size_t before = rig.audio.of(AudioEvent::kCaller).size();
        while (rig.audio.of(AudioEvent::kCaller).size() < before + 2) rig.run_for(0.02);
        const double t = rig.engine->now_seconds();
        std::set<int> sending, listening;
        for (const PileupCaller& c : rig.engine->callers())
            (c.sending_until > t ? sending : listening).insert(c.id);
        ASSERT_FALSE(sending.empty());
        ASSERT_FALSE(listening.empty());
        const int target_id = *(k.target_sending ? sending : listening).begin();
        PileupCaller target;
        for (const PileupCaller& c : rig.engine->callers())
            if (c.id == target_id) target = c;

        // Typed only: nothing happens.
        rig.view.entry = target.call;
        rig.engine->poll();
        EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kPicking);
        EXPECT_EQ(rig.audio.events.back().kind, AudioEvent::kCaller);
        rig.engine->send_entry();
        EXPECT_EQ(rig.audio.events.back().text, target.call + u" 5NN 001");
        rig.until_quiet();
        rig.run_for(1);
        // Nobody was cut: those sending finished what they were sending.
        for (const AudioEvent& e : rig.audio.of(AudioEvent::kStop)) EXPECT_LT(e.at, t);
        // After the message: a caller that was sending calls again, once; one that
        // listened and was not called waits.
        std::map<int, std::vector<Text>> after;
        for (const AudioEvent& e : rig.audio.of(AudioEvent::kCaller))
            if (e.at > t) after[e.id].push_back(e.text);
        for (const PileupCaller& c : rig.engine->callers()) {
            if (c.id == target.id) continue;
            if (sending.count(c.id))
                EXPECT_EQ(after[c.id], std::vector<Text>{c.calling_text()}) << text_to_utf8(c.call);
            else
                EXPECT_TRUE(after[c.id].empty()) << text_to_utf8(c.call);
        }
        if (k.target_sending) {
            // It did not hear its call: it finished and called again.
            EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kPicking);
            EXPECT_EQ(after[target.id], std::vector<Text>{target.calling_text()});
            rig.view.entry.clear();
        } else {
            ASSERT_EQ(rig.engine->phase(), PileupEngine::Phase::kWorking);
            EXPECT_EQ(rig.engine->worked()->id, target.id);
            EXPECT_EQ(rig.view.entry, u"");
            EXPECT_EQ(rig.view.reply_caption, u"Exchange >");
            EXPECT_EQ(after[target.id], std::vector<Text>{target.reply});
        }
    }
}

TEST_F(PileFixture, ACallOneOffIsCorrectedAndLoggedBustedWhenSentAgain) {
    start();
    rig.view.entry = u"W4XZ";
    rig.engine->poll();  // not a complete call: nothing yet
    EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kPicking);
    EXPECT_EQ(rig.audio.events.back().kind, AudioEvent::kCaller);

    double t = rig.engine->now_seconds();
    rig.engine->send_entry();
    EXPECT_EQ(rig.audio.events.back().text, u"W4XZ 5NN 001");
    EXPECT_EQ(rig.view.entry, u"W4XZ");
    rig.until_quiet();
    EXPECT_EQ(senders_since(rig, t), std::set<Text>{u"W4XY"});
    EXPECT_EQ(rig.audio.of(AudioEvent::kCaller).back().text, u"W4XY W4XY");
    EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kPicking);

    // Sent the same again: it gives in, and the operator logs the call as sent.
    rig.engine->send_entry();
    ASSERT_EQ(rig.engine->phase(), PileupEngine::Phase::kWorking);
    const PileupCaller w = *rig.engine->worked();
    EXPECT_EQ(w.call, u"W4XY");
    rig.until_quiet();
    rig.copy_and_enter(w.serial);
    ASSERT_EQ(rig.engine->contacts().size(), 1u);
    const ContactCheck& c = rig.engine->contacts()[0];
    EXPECT_EQ(c.logged_call, u"W4XZ");
    EXPECT_EQ(c.true_call, u"W4XY");
    EXPECT_EQ(c.verdict, Verdict::kBustedCall);
    EXPECT_EQ(rig.view.log.at(0), log_line(1, u"12:34", u"W4XZ", w.county, w.serial, kRstSerial));
}

TEST_F(PileFixture, ACallNobodyHasGetsNoAnswerUntilTheyCallAgain) {
    start();
    const double t = rig.engine->now_seconds();
    rig.view.entry = u"JA1XYZ";
    rig.engine->send_entry();
    rig.until_quiet();
    rig.run_for(4.5);
    EXPECT_TRUE(senders_since(rig, t).empty());
    const int round = rig.engine->stats().rounds;
    rig.run_for(1.5);
    EXPECT_EQ(rig.engine->stats().rounds, round + 1);
    EXPECT_EQ(senders_since(rig, t).size(), 4u);
}

// The exchange in every contest type: the copy is judged by the same rules as with one
// station when Enter sends the TU, the log line and the count, rate and time left are
// the same texts, and the others call again with the new ones.
TEST(PileupEngine, EachContestTypeIsJudgedAndLoggedAsWithOneStation) {
    for (int type = kRstSerial; type <= kCaCountyState; ++type) {
        SeededRandom random(40 + type);
        PileupRig rig(random);
        rig.choose_contest(type);
        rig.engine->set_callers(4);
        rig.clock.advance_minutes(12);
        const PileupCaller target = rig.work_caller(1);
        ASSERT_EQ(rig.engine->phase(), PileupEngine::Phase::kWorking) << type;

        // A copy that is not accepted: standing in the entry it is nobody's business;
        // Enter asks for the exchange again instead of signing off.
        const auto events = rig.audio.events.size();
        rig.view.entry = target.serial == u"999" ? u"998" : u"999";
        rig.run_for(2);
        EXPECT_EQ(rig.audio.events.size(), events) << type;
        double t = rig.engine->now_seconds();
        rig.engine->send_entry();
        EXPECT_EQ(rig.audio.events.back().text, u"AGN?") << type;
        rig.until_quiet();
        const auto sent = rig.audio.of(AudioEvent::kCaller);
        EXPECT_EQ(sent.back().text, trim(target.exchange)) << type;
        EXPECT_GT(sent.back().at, t);
        EXPECT_TRUE(rig.view.log.empty());

        rig.copy_and_enter(exchange_copy(type, target.serial, target.county));
        ASSERT_EQ(rig.view.log.size(), 1u) << type;
        EXPECT_EQ(rig.view.log[0],
                  log_line(1, u"12:34", target.call, target.county, target.serial, type));
        EXPECT_EQ(rig.view.progress,
                  progress_text(1, rig.clock.now() - rig.sim.start_time,
                                contest_minutes_left(rig.clock.now(), rig.sim.start_time)));
        EXPECT_EQ(rig.sim.worked_calls, target.call + u".");
        EXPECT_EQ(rig.engine->contacts().at(0).verdict, Verdict::kCorrect);
        EXPECT_EQ(rig.audio.events.back().text, u"TU QX0DAH");
        EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kSignOff);

        t = rig.engine->now_seconds();
        rig.run_for(4);
        rig.until_quiet();
        const std::set<Text> again = senders_since(rig, t);
        EXPECT_EQ(again.count(target.call), 0u);
        for (const PileupCaller& c : rig.engine->callers())
            EXPECT_EQ(again.count(c.call), 1u) << type;
    }
}

TEST(PileupEngine, AgainKeysRepeatTheExchange) {
    SeededRandom random(8);
    PileupRig rig(random);
    rig.engine->set_callers(2);
    const PileupCaller target = rig.work_caller(0);

    rig.engine->ask_again();
    EXPECT_EQ(rig.audio.events.back().text, u"AGN?");
    rig.until_quiet();
    EXPECT_EQ(rig.audio.of(AudioEvent::kCaller).back().text, trim(target.exchange));

    rig.engine->send_exchange_again();
    EXPECT_EQ(rig.audio.events.back().text, target.call + u" 5NN 001");
    rig.until_quiet();
    EXPECT_EQ(rig.audio.of(AudioEvent::kCaller).back().text, target.reply);

    rig.view.entry = u"?";
    rig.engine->send_entry();
    EXPECT_EQ(rig.view.entry, u"");
    EXPECT_EQ(rig.audio.events.back().text, u"AGN?");
}

// The CQ the operator set is what the pile-up's CQ sends, with the call put in, and a
// text that does not start with "CQ" is still sent as a CQ the callers answer.
TEST(PileupEngine, TheCqSentIsTheTextTheOperatorSet) {
    struct Case {
        Text set, sent;
    } cases[] = {
        {u"CQ TEST <call> <call>", u"CQ TEST QX0DAH QX0DAH"},
        {u"cq <call>", u"CQ QX0DAH"},
        {u"  TEST <CALL>  ", u"CQ TEST QX0DAH"},
        {u"CQ", u"CQ"},
    };
    for (const Case& c : cases) {
        SeededRandom random(3);
        PileupRig rig(random);
        rig.engine->set_callers(2);
        rig.engine->set_cq_text(c.set);
        rig.engine->cq();
        EXPECT_EQ(rig.audio.events.back().text, c.sent);
        rig.run_for(3);
        rig.until_quiet();
        EXPECT_FALSE(rig.engine->callers().empty()) << text_to_utf8(c.sent);
        // Enter with nothing typed sends it again.
        rig.view.entry.clear();
        rig.engine->send_entry();
        EXPECT_EQ(rig.audio.events.back().text, c.sent);
    }
}

// Messages a logger's keys send alone: the exchange alone brings the worked station's
// answer as the call and exchange do; "AGN" and "?" with nobody worked make every
// caller call again; the operator's own call alone is answered by nobody.
TEST(PileupEngine, MessagesSentAloneAreTakenAsOnTheAir) {
    enum class Then { kWorkedReplies, kWorkedSendsExchange, kAllCallAgain, kNobody };
    struct Case {
        const char* name;
        bool working;
        Text sent;
        Then then;
    } cases[] = {
        {"the exchange alone, working", true, u"5NN 001", Then::kWorkedReplies},
        {"AGN, working", true, u"AGN", Then::kWorkedSendsExchange},
        {"AGN, nobody worked", false, u"AGN", Then::kAllCallAgain},
        {"? alone, nobody worked", false, u"?", Then::kAllCallAgain},
        {"the own call alone", false, u"QX0DAH", Then::kNobody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeededRandom random(8);
        PileupRig rig(random);
        rig.engine->set_callers(3);
        PileupCaller target;
        if (c.working) {
            target = rig.work_caller(0);
        } else {
            rig.engine->cq();
            rig.run_for(3);
            rig.until_quiet();
        }
        const double t = rig.engine->now_seconds();
        rig.engine->send_as_operator(c.sent);
        EXPECT_EQ(rig.audio.events.back().text, c.sent);
        // The message, and a second for the answers to start.
        rig.run_for(morse_seconds(c.sent, rig.view.speed) + 1.0);
        std::vector<Text> texts;
        std::set<int> senders;
        for (const AudioEvent& e : rig.audio.of(AudioEvent::kCaller))
            if (e.at >= t) {
                texts.push_back(e.text);
                senders.insert(e.id);
            }
        switch (c.then) {
            case Then::kWorkedReplies:
                EXPECT_EQ(texts, std::vector<Text>{target.reply});
                break;
            case Then::kWorkedSendsExchange:
                EXPECT_EQ(texts, std::vector<Text>{trim(target.exchange)});
                break;
            case Then::kAllCallAgain:
                EXPECT_EQ(senders.size(), rig.engine->callers().size());
                break;
            case Then::kNobody:
                EXPECT_TRUE(texts.empty());
                break;
        }
    }
}

// Works piles with every operator careless until one with the wanted mistake is in it.
template <typename Act>
void with_lid(LidMistake mistake, unsigned seed, Act act) {
    SeededRandom random(seed);
    PileupRig rig(random);
    rig.engine->set_callers(6);
    rig.engine->set_lid_percent(100);
    for (int tries = 0; tries < 20; ++tries) {
        rig.engine->cq();
        rig.run_for(3);
        rig.until_quiet();
        for (const PileupCaller& c : rig.engine->callers()) {
            if (c.lid == mistake) {
                act(rig, PileupCaller(c));
                return;
            }
        }
    }
    FAIL() << "no caller with that mistake";
}

TEST(PileupEngine, AWrongSerialCopiedAsFirstSentIsAWrongExchange) {
    with_lid(LidMistake::kWrongSerial, 3, [](PileupRig& rig, const PileupCaller& lid) {
        rig.view.entry = lid.call;
        rig.engine->send_entry();
        rig.until_quiet();
        Text answer;
        for (const AudioEvent& e : rig.audio.of(AudioEvent::kCaller))
            if (e.id == lid.id) answer = e.text;
        EXPECT_EQ(answer, lid.reply);
        rig.copy_and_enter(lid.sent_serial);
        ASSERT_EQ(rig.engine->contacts().size(), 1u);
        EXPECT_EQ(rig.engine->contacts()[0].logged_serial, lid.sent_serial);
        EXPECT_EQ(rig.engine->contacts()[0].verdict, Verdict::kWrongExchange);
    });
}

TEST(PileupEngine, ANearMissTakenByALidIsNotInTheirLog) {
    with_lid(LidMistake::kTakesNearMiss, 4, [](PileupRig& rig, const PileupCaller& lid) {
        Text near = lid.call;
        near.back() = near.back() == u'Q' ? u'X' : u'Q';
        rig.view.entry = near;
        rig.engine->send_entry();
        ASSERT_EQ(rig.engine->phase(), PileupEngine::Phase::kWorking);
        EXPECT_EQ(rig.engine->worked()->id, lid.id);
        EXPECT_EQ(rig.engine->stats().near_misses_taken, 1);
        rig.until_quiet();
        rig.copy_and_enter(lid.serial);
        ASSERT_EQ(rig.engine->contacts().size(), 1u);
        EXPECT_EQ(rig.engine->contacts()[0].logged_call, near);
        EXPECT_EQ(rig.engine->contacts()[0].verdict, Verdict::kNotInLog);
    });
}

TEST(PileupEngine, AnOutOfTurnCallerCallsOverTheContact) {
    with_lid(LidMistake::kOutOfTurn, 5, [](PileupRig& rig, const PileupCaller& lid) {
        const PileupCaller* other = nullptr;
        for (const PileupCaller& c : rig.engine->callers())
            if (c.id != lid.id) other = &c;
        ASSERT_NE(other, nullptr);
        const double t = rig.engine->now_seconds();
        rig.view.entry = other->call;
        rig.engine->send_entry();
        rig.until_quiet();
        EXPECT_EQ(senders_since(rig, t).count(lid.call), 1u);
        EXPECT_GE(rig.engine->stats().out_of_turn_calls, 1);
    });
}

TEST(PileupEngine, AContactAfterTheHourEndsTheContest) {
    SeededRandom random(12);
    PileupRig rig(random);
    rig.engine->set_callers(3);
    const PileupCaller target = rig.work_caller(0);
    rig.clock.advance_minutes(60);
    rig.copy_and_enter(target.serial);
    EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kOver);
    EXPECT_TRUE(rig.sim.period_over);
    EXPECT_TRUE(rig.view.closed);
    EXPECT_FALSE(rig.view.timer_running);
    // Nothing after the TU that logged it: no CQ, no callers.
    const auto events = rig.audio.events.size();
    rig.engine->cq();
    rig.run_for(2);
    EXPECT_EQ(rig.audio.events.size(), events);
}

TEST(PileupEngine, StopSilencesEverything) {
    SeededRandom random(13);
    PileupRig rig(random);
    rig.engine->set_callers(4);
    rig.engine->cq();
    rig.run_for(3.3);
    rig.engine->stop();
    EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kIdle);
    EXPECT_TRUE(rig.engine->callers().empty());
    const auto events = rig.audio.events.size();
    rig.run_for(10);
    EXPECT_EQ(rig.audio.events.size(), events);
}

// Enter sends the message that fits where the contact stands; each step says what is
// typed and what goes out, and the phase the pile-up is in after it.
TEST(PileupEngine, EnterSendsWhatFitsWhereTheContactStands) {
    SeededRandom random(31);
    PileupRig rig(random);
    rig.engine->set_callers(3);
    rig.engine->cq();
    rig.run_for(3);
    rig.until_quiet();
    const PileupCaller target = rig.engine->callers().at(0);
    const Text copy = target.serial;
    struct Step {
        const char* what;
        Text typed;
        Text sent;
        PileupEngine::Phase after;
    } steps[] = {
        {"nothing typed: the CQ", u"", u"CQ TEST QX0DAH", PileupEngine::Phase::kCq},
        {"a call typed: the call and the exchange", target.call, target.call + u" 5NN 001",
         PileupEngine::Phase::kWorking},
        {"nothing copied yet: again", u"", u"AGN?", PileupEngine::Phase::kWorking},
        {"the exchange copied: the TU, which logs it", copy, u"TU QX0DAH",
         PileupEngine::Phase::kSignOff},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        rig.until_quiet();
        rig.view.entry = step.typed;
        rig.engine->send_entry();
        EXPECT_EQ(rig.audio.events.back().kind, AudioEvent::kSidetone);
        EXPECT_EQ(rig.audio.events.back().text, step.sent);
        EXPECT_EQ(rig.engine->phase(), step.after);
        if (step.after == PileupEngine::Phase::kCq) {
            // The CQ brings them back.
            rig.run_for(3);
            rig.until_quiet();
            ASSERT_EQ(rig.engine->phase(), PileupEngine::Phase::kPicking);
        }
    }
    ASSERT_EQ(rig.engine->contacts().size(), 1u);
    EXPECT_EQ(rig.engine->contacts()[0].verdict, Verdict::kCorrect);
    // After the TU the next callers come.
    const double t = rig.engine->now_seconds();
    rig.run_for(morse_seconds(u"TU QX0DAH", 30) + 1);
    EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kPicking);
    EXPECT_FALSE(senders_since(rig, t).empty());
}

// The CQ as the operator sets it, "<call>" standing for the call box's call; and TU
// alone ends a contact whose exchange was not copied, without logging it.
TEST(PileupEngine, TheCqIsTheOperatorsAndTuAloneEndsAContact) {
    struct Case {
        const char16_t* set;
        const char16_t* sent;
    } cases[] = {
        {u"CQ TEST <call>", u"CQ TEST QX0DAH"},
        {u"cq <call> test", u"CQ QX0DAH TEST"},
        {u"TEST <CALL> <call>", u"CQ TEST QX0DAH QX0DAH"},
    };
    for (const Case& c : cases) {
        SeededRandom random(5);
        PileupRig rig(random);
        rig.engine->set_cq_text(c.set);
        rig.engine->cq();
        EXPECT_EQ(rig.audio.events.back().text, c.sent);
    }
    SeededRandom random(6);
    PileupRig rig(random);
    rig.engine->set_callers(3);
    const PileupCaller target = rig.work_caller(0);
    rig.engine->send_tu();
    EXPECT_EQ(rig.audio.events.back().text, u"TU QX0DAH");
    EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kSignOff);
    EXPECT_TRUE(rig.engine->contacts().empty());
    rig.run_for(3);
    rig.until_quiet();
    for (const PileupCaller& c : rig.engine->callers()) EXPECT_NE(c.id, target.id);
}

// The window's entry tells of each change at once, and a poll of the engine comes
// with it while the engine is setting the entry: the engine must not act half-way.
TEST(PileupEngine, APollFromTheViewWhileTheEngineSetsTheEntryWaits) {
    struct Case {
        const char* what;
        int mode;
    } cases[] = {{"the operator", kModeRun}, {"Demo", kModeDemo}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SeededRandom random(17);
        PileupRig rig(random);
        rig.view.mode_index = k.mode;
        rig.engine->set_callers(4);
        int polls_from_view = 0;
        rig.view.entry_changed = [&] {
            ++polls_from_view;
            rig.engine->poll();
        };
        rig.engine->cq();
        rig.run_for(3);
        rig.until_quiet();
        if (k.mode == kModeDemo) {
            rig.run_for(300);
            EXPECT_GE(rig.engine->contacts().size(), 5u);
            for (const ContactCheck& c : rig.engine->contacts())
                EXPECT_EQ(c.verdict, Verdict::kCorrect);
        } else {
            // A call pasted with its "?": the station is asked to repeat its call,
            // nothing more.
            const PileupCaller target = rig.engine->callers().at(0);
            rig.view.entry = target.call + u"?";
            rig.engine->send_entry();
            EXPECT_EQ(rig.view.entry, target.call);
            EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kPicking);
            rig.until_quiet();
            Text last;
            for (const AudioEvent& e : rig.audio.of(AudioEvent::kCaller))
                if (e.id == target.id) last = e.text;
            EXPECT_EQ(last, target.calling_text());
            EXPECT_EQ(rig.engine->phase(), PileupEngine::Phase::kPicking);
        }
        EXPECT_GT(polls_from_view, 0);
    }
}

}  // namespace
