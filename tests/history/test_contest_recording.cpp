// Sessions worked with a contest definition: the recorder keeps the definition's name
// and each contact as the definition logged it, for one station at a time and for a
// pile-up; another contest ends the session; and a stored log is scored again by its
// definition, or said to be beyond scoring when the definition is gone.
#include <gtest/gtest.h>

#include "contest/contest_rig.h"
#include "contests/contest_fixtures.h"
#include "contests/contest_library.h"
#include "contests/defined_contest.h"
#include "fakes/fake_event_pump.h"
#include "fakes/recording_robot_text.h"
#include "fakes/seeded_random.h"
#include "fakes/virtual_wave_out.h"
#include "history/contest_score.h"
#include "history/recorder.h"
#include "history/recording_sink.h"
#include "pileup/pileup_rig.h"

namespace {

std::shared_ptr<const ContestRules> shipped(const char* name) {
    const ContestLoad load =
        load_contest(std::string(DW_SOURCE_DIR) + "/data/contests/" + name + ".toml", {},
                     small_reference_data());
    EXPECT_TRUE(load.rules) << load.problem.message();
    return load.rules;
}

void expect_same(const ScoredContact& kept, const ScoredContact& logged) {
    EXPECT_EQ(kept.utc, logged.utc);
    EXPECT_EQ(kept.logged_call, logged.logged_call);
    EXPECT_EQ(kept.true_call, logged.true_call);
    EXPECT_EQ(kept.copy, logged.copy);
    EXPECT_EQ(kept.truth.sent, logged.truth.sent);
    ASSERT_EQ(kept.truth.fields.size(), logged.truth.fields.size());
    for (std::size_t i = 0; i < kept.truth.fields.size(); ++i) {
        EXPECT_EQ(kept.truth.fields[i].name, logged.truth.fields[i].name);
        EXPECT_EQ(kept.truth.fields[i].value, logged.truth.fields[i].value);
    }
}

// The one-station engine on its rig, a recorder watching it, CQ WW in use.
struct DefinedRecording : ::testing::Test {
    DefinedRecording() {
        rig.clock.advance_seconds(600);
        rig.tuning.set_observer(&recorder);
        rig.engine.set_observer(&recorder);
        use(&contest);
    }
    void use(DefinedContest* defined, bool closing = false) {
        rig.tuning.set_defined_exchange(defined);
        rig.engine.set_defined_exchange(defined);
        recorder.use_definition(defined, closing);
    }
    // Tune, the call copied, then `copy` for the exchange (none: the serial the station
    // sent). The scripted draws give the same station each time; it is taken as new
    // rather than as a duplicate.
    void work(const Text& copy = {}) {
        rig.sim.worked_calls.clear();
        rig.tuning.tune();
        rig.engine.tick();
        rig.play_out();
        rig.view.entry = rig.sim.station_call;
        rig.engine.tick();
        rig.play_out();
        ASSERT_EQ(rig.sim.qso_state, kQsoWaitingForExchange);
        rig.view.entry = copy.empty() ? trim(rig.sim.serial_no) : copy;
        rig.engine.tick();
        rig.play_out();
    }

    ContestRig rig;
    RecordingSink sink;
    HistoryRecorder recorder{rig.sim, rig.view, rig.keyer, rig.clock, sink};
    std::shared_ptr<const ContestRules> rules = shipped("cq-ww-dx");
    DefinedContest contest{rules, [this] { return rig.view.my_call; }};
};

TEST_F(DefinedRecording, TheSessionKeepsTheContestsNameAndEachContactAsTheDefinitionLoggedIt) {
    work(u"5");  // the zone, its leading zero left out
    ASSERT_EQ(contest.log().size(), 1u);
    ASSERT_EQ(sink.started.size(), 1u);
    EXPECT_EQ(sink.started[0].contest, "cq-ww-dx");
    ASSERT_EQ(sink.contacts.size(), 1u);
    ASSERT_TRUE(sink.contacts[0].scored.has_value());
    expect_same(*sink.contacts[0].scored, contest.log()[0]);
    EXPECT_EQ(sink.contacts[0].scored->copy, "5");
    EXPECT_EQ(sink.contacts[0].scored->true_call, text_to_utf8(sink.contacts[0].call));
}

TEST_F(DefinedRecording, AnotherContestEndsTheSessionAndNoneRecordsNothingNew) {
    work(u"5");
    // The same contest put to use again (new values of the operator's) goes on.
    DefinedContest again{rules, [this] { return rig.view.my_call; }};
    use(&again);
    EXPECT_TRUE(recorder.session_open());
    work(u"5");
    ASSERT_EQ(sink.contacts.size(), 2u);
    ASSERT_TRUE(sink.contacts[1].scored.has_value());
    expect_same(*sink.contacts[1].scored, again.log()[0]);

    // The Contest Exchange group back: the session ends, and the next has no contest.
    use(nullptr);
    ASSERT_EQ(sink.ended.size(), 1u);
    EXPECT_EQ(sink.ended[0].end_reason, SessionEnd::kModeChange);
    EXPECT_EQ(sink.ended[0].contacts, 2);
    rig.tuning.tune();
    ASSERT_EQ(sink.started.size(), 2u);
    EXPECT_EQ(sink.started[1].contest, "");

    // A definition while that session runs ends it too; one going as the program
    // closes leaves the session to end with the program.
    use(&contest);
    EXPECT_EQ(sink.ended.size(), 2u);
    rig.tuning.tune();
    use(nullptr, true);
    EXPECT_TRUE(recorder.session_open());
    recorder.close();
    ASSERT_EQ(sink.ended.size(), 3u);
    EXPECT_EQ(sink.ended[2].end_reason, SessionEnd::kClosed);
    EXPECT_EQ(sink.ended[2].contest, "cq-ww-dx");
}

// A definition's period is its own (two days for CQ WW): a contact past the contest
// hour goes on in the same session, as the engine goes on with the contest.
TEST_F(DefinedRecording, TheSessionLastsTheDefinitionsPeriodNotTheContestHour) {
    work(u"5");
    rig.clock.advance_seconds(61 * 60);
    work(u"5");
    ASSERT_EQ(sink.contacts.size(), 2u);
    EXPECT_TRUE(recorder.session_open());
    EXPECT_TRUE(sink.ended.empty());
}

TEST_F(DefinedRecording, WithoutADefinitionAContactCarriesNoScoredRecord) {
    use(nullptr);
    work();
    ASSERT_EQ(sink.contacts.size(), 1u);
    EXPECT_FALSE(sink.contacts[0].scored.has_value());
    EXPECT_EQ(sink.started[0].contest, "");
}

TEST(DefinedPileupRecording, EachContactKeepsWhatTheDefinitionLogged) {
    SeededRandom random{5};
    PileupRig rig{random};
    VirtualWaveOut device;
    FakeEventPump pump;
    RecordingRobotText robot;
    Keyer keyer{device, random, pump, robot};
    RecordingSink sink;
    HistoryRecorder recorder{rig.sim, rig.view, keyer, rig.clock, sink};
    DefinedContest contest{shipped("cq-ww-dx"), [&] { return rig.view.my_call; }};
    rig.engine->set_callers(3);
    rig.engine->set_observer(&recorder);
    rig.engine->set_defined_exchange(&contest);
    recorder.use_definition(&contest);

    const PileupCaller target = rig.work_caller(0);
    rig.copy_and_enter(text_from_utf8(contest.rules().copy_of(*contest.drawn(target.call))));
    rig.run_for(0.2);
    ASSERT_EQ(contest.log().size(), 1u);
    ASSERT_EQ(sink.started.size(), 1u);
    EXPECT_EQ(sink.started[0].contest, "cq-ww-dx");
    EXPECT_EQ(sink.started[0].callers, 3);
    ASSERT_EQ(sink.contacts.size(), 1u);
    ASSERT_TRUE(sink.contacts[0].scored.has_value());
    expect_same(*sink.contacts[0].scored, contest.log()[0]);
    EXPECT_EQ(sink.contacts[0].scored->true_call, text_to_utf8(target.call));
}

// A stored log scored again: a contact right, one with the zone miscopied, one busted.
TEST(StoredContestScore, SaysWhatWasMiscopiedOrThatTheDefinitionIsGone) {
    const std::shared_ptr<const ContestRules> rules = shipped("cq-ww-dx");
    const auto contact = [](const char* logged, const char* truth, const char* zone,
                            const char* copy) {
        ScoredContact c{
            "2026-01-02 1200", logged, truth, {truth, {{"rst", "599"}, {"zone", zone}}, ""}, copy};
        c.truth.sent = "5NN " + std::string(zone);
        return c;
    };
    // The call as the operator typed it in the call box: scored as the live log is, in
    // capitals, a station in the United States.
    StoredContestLog log{
        "cq-ww-dx",
        "k1abc",
        {contact("DL1AA", "DL1AA", "14", "14"), contact("JA1ZZZ", "JA1ZZZ", "25", "24"),
         contact("VE3QA", "VE3QQ", "04", "4")}};
    // Other continents 3 each, a North American neighbour 2; only the first verified.
    const LogScore score = score_stored(*rules, log);
    EXPECT_EQ(score.raw_points, 8);
    EXPECT_EQ(score.verified_points, 3);
    const std::string words = stored_score_words(rules.get(), log);
    EXPECT_EQ(words.rfind("CQ WW DX Contest: 3 contacts. Points: 8 raw, 3 verified.", 0), 0u)
        << words;
    EXPECT_NE(words.find("\n2 JA1ZZZ: zone miscopied"), std::string::npos) << words;
    EXPECT_NE(words.find("\n3 VE3QA: call miscopied"), std::string::npos) << words;
    EXPECT_EQ(words.find("\n1 "), std::string::npos) << words;

    log.contest = "a-party-since-deleted";
    EXPECT_EQ(stored_score_words(nullptr, log),
              "The contest definition a-party-since-deleted is no longer found; its score cannot "
              "be shown.");
}

}  // namespace
