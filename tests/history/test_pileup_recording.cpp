// The recorder watching a pile-up: a session from the first CQ with its callers
// setting, and each contact with what the station really sent, the log check's
// verdict and the calls sent that were not the station's as miscopies.
#include <gtest/gtest.h>

#include "fakes/fake_event_pump.h"
#include "fakes/recording_robot_text.h"
#include "fakes/virtual_wave_out.h"
#include "history/recorder.h"
#include "history/recording_sink.h"
#include "pileup/pileup_rig.h"

namespace {

struct PileupRecording : ::testing::Test {
    PileupRecording() {
        rig.engine->set_callers(4);
        rig.engine->set_observer(&recorder);
    }
    SeededRandom random{21};
    PileupRig rig{random};
    VirtualWaveOut device;
    FakeEventPump pump;
    RecordingRobotText robot;
    Keyer keyer{device, random, pump, robot};
    RecordingSink sink;
    HistoryRecorder recorder{rig.sim, rig.view, keyer, rig.clock, sink};
};

TEST_F(PileupRecording, ContactsKeepTheirTruthAndVerdict) {
    // A query for the call and one for the exchange, then the right copy.
    const PileupCaller first = rig.work_caller(0);
    ASSERT_EQ(sink.started.size(), 1u);
    EXPECT_EQ(sink.started[0].callers, 4);
    EXPECT_EQ(sink.started[0].mode, kModeRun);
    rig.engine->ask_again();
    rig.until_quiet();
    rig.copy_and_enter(first.serial);

    // The next: a call one off, corrected, and sent again all the same.
    rig.run_for(3);
    rig.until_quiet();
    const PileupCaller second = rig.engine->callers().at(0);
    Text wrong = second.call;
    wrong.back() = wrong.back() == u'Q' ? u'X' : u'Q';
    rig.view.entry = wrong;
    rig.engine->send_entry();
    rig.until_quiet();
    rig.engine->send_entry();
    rig.until_quiet();
    rig.copy_and_enter(second.serial);

    ASSERT_EQ(sink.contacts.size(), 2u);
    const ContactRecord& a = sink.contacts[0];
    EXPECT_EQ(a.number, 1);
    EXPECT_EQ(a.call, first.call);
    EXPECT_EQ(a.true_call, first.call);
    // In the form a single station's contact keeps it: the report, then the serial.
    EXPECT_EQ(a.exchange, u"599 " + first.serial);
    EXPECT_EQ(a.true_exchange, u"599 " + first.serial);
    EXPECT_EQ(a.verdict, static_cast<int>(Verdict::kCorrect));
    EXPECT_EQ(a.exchange_queries, 1);
    EXPECT_EQ(a.station_wpm, first.voice.wpm);
    EXPECT_GT(a.seconds_to_log, 1.0);
    EXPECT_TRUE(a.wrong_entries.empty());

    const ContactRecord& b = sink.contacts[1];
    EXPECT_EQ(b.call, wrong);
    EXPECT_EQ(b.true_call, second.call);
    EXPECT_EQ(b.verdict, static_cast<int>(Verdict::kBustedCall));
    ASSERT_EQ(b.wrong_entries.size(), 1u);
    EXPECT_EQ(b.wrong_entries[0].part, EntryPart::kCall);
    EXPECT_EQ(b.wrong_entries[0].typed, wrong);
    EXPECT_EQ(b.wrong_entries[0].sent, second.call);
    EXPECT_EQ(sink.after_contact.back().contacts, 2);
    EXPECT_EQ(sink.started.size(), 1u);
}

TEST_F(PileupRecording, ACallQueryAndACopiedWrongSerialAreKept) {
    rig.engine->set_lid_percent(100);
    for (int round = 0; round < 20; ++round) {
        rig.engine->cq();
        rig.run_for(3);
        rig.until_quiet();
        for (const PileupCaller& c : rig.engine->callers()) {
            if (c.lid != LidMistake::kWrongSerial) continue;
            const PileupCaller lid = c;
            rig.view.entry = lid.call.substr(0, 2) + u"?";
            rig.engine->send_entry();
            rig.until_quiet();
            rig.view.entry = lid.call;
            rig.engine->send_entry();
            rig.until_quiet();
            rig.copy_and_enter(lid.sent_serial);
            ASSERT_EQ(sink.contacts.size(), 1u);
            const ContactRecord& r = sink.contacts[0];
            EXPECT_EQ(r.call_queries, 1);
            EXPECT_EQ(r.verdict, static_cast<int>(Verdict::kWrongExchange));
            ASSERT_EQ(r.wrong_entries.size(), 1u);
            EXPECT_EQ(r.wrong_entries[0].part, EntryPart::kExchange);
            EXPECT_EQ(r.wrong_entries[0].typed, u"599 " + lid.sent_serial);
            EXPECT_EQ(r.wrong_entries[0].sent, u"599 " + lid.serial);
            return;
        }
    }
    FAIL() << "no careless caller with a wrong serial";
}

TEST_F(PileupRecording, SessionsFollowTheModeAndTheCallersSetting) {
    rig.engine->cq();
    ASSERT_EQ(sink.started.size(), 1u);
    // Another CQ with the same setting goes on with the session.
    rig.run_for(2);
    rig.engine->cq();
    EXPECT_EQ(sink.started.size(), 1u);
    // A new setting is a new session.
    rig.engine->set_callers(6);
    rig.engine->cq();
    ASSERT_EQ(sink.ended.size(), 1u);
    EXPECT_EQ(sink.ended[0].end_reason, SessionEnd::kModeChange);
    ASSERT_EQ(sink.started.size(), 2u);
    EXPECT_EQ(sink.started[1].callers, 6);
    // Demo works by itself: not recorded.
    rig.sim.mode_index = kModeDemo;
    rig.engine->cq();
    EXPECT_EQ(sink.ended.size(), 2u);
    EXPECT_EQ(sink.started.size(), 2u);
    rig.run_for(120);
    EXPECT_FALSE(rig.engine->contacts().empty());
    EXPECT_TRUE(sink.contacts.empty());
}

}  // namespace
