// The recorder watching scripted contest runs on the contest core's rig: what it
// hands on for each session and contact, and that the engine runs the same with
// it as without it.
#include "contest/engine_script.h"
#include "history/recorder.h"
#include "history/recording_sink.h"
#include "practice/practice_rig.h"

namespace {

// Tune draws: pitch, speed (the setting), opening, serial, exchange form, answer.
const std::vector<std::uint32_t> kTuneRst = {0, 1, 0, 41, 0, 7};

// A Run contact with a wrong call typed and taken back, a query for the call and
// one for the exchange.
std::vector<Step> run_contact_with_queries() {
    return {
        {Act::kTune, {}, kTuneRst, 3},
        {Act::kTick, {}, {}, 0, u"K5ZZ"},
        {Act::kSeconds, u"2"},
        {Act::kPlayOut, {}, {}, 3},
        {Act::kType, u"K5ZB"},
        {Act::kTick, {}, {}, 3},
        {Act::kType, u"K5ZB?"},
        {Act::kTick, {}, {0}, 0, u"  K5ZZ "},
        {Act::kPlayOut, {}, {}, 3},
        {Act::kType, u"K5Z"},
        {Act::kTick, {}, {}, 3},
        {Act::kType, u"K5ZZ"},
        {Act::kSeconds, u"3"},
        {Act::kTick, {}, {}, 1, u"   599 042"},
        {Act::kPlayOut, {}, {}, 4},
        {Act::kType, u"04?"},
        {Act::kTick, {}, {}, 1, u" 599 042 ", {}, u"04"},
        {Act::kPlayOut, {}, {}, 4},
        {Act::kType, u"042"},
        {Act::kSeconds, u"5"},
        {Act::kTick, {}, {0}, 5, u"TU GL        "},
        {Act::kPlayOut, {}, {}, 6},
    };
}

// What the engine did after each step: state, what the keyer was given, the boxes.
std::vector<std::string> trace_of(ContestRig& rig, const std::vector<Step>& steps) {
    std::vector<std::string> trace;
    for (const Step& s : steps) {
        if (!do_step(rig, s)) continue;
        trace.push_back(
            std::to_string(rig.sim.qso_state) + "|" + std::to_string(rig.keyer.key_down) + "|" +
            text_to_utf8(rig.keyer.send_text) + "|" + text_to_utf8(rig.view.entry) + "|" +
            text_to_utf8(rig.view.reply_caption) + "|" + std::to_string(rig.keyer.chars_sent));
    }
    trace.push_back(std::to_string(rig.view.log.size()) + " " + text_to_utf8(rig.view.progress));
    return trace;
}

// The contest rig with a recorder watching it, ten minutes into the period.
struct RecordedRig {
    ContestRig rig;
    RecordingSink sink;
    HistoryRecorder recorder{rig.sim, rig.view, rig.keyer, rig.clock, sink};
    RecordedRig() {
        rig.clock.advance_seconds(600);
        rig.tuning.set_observer(&recorder);
        rig.engine.set_observer(&recorder);
    }
    void type_and_tick(const Text& entry) {
        rig.view.set_entry_text(entry);
        rig.engine.tick();
    }
};

class Recorder : public ::testing::Test, public RecordedRig {};

TEST_F(Recorder, RunContactWithQueriesAndAWrongCall) {
    rig.keyer.spacing_dots = 2;
    const DateTime start = rig.clock.now();
    run_steps(rig, run_contact_with_queries());

    ASSERT_EQ(sink.started.size(), 1u);
    const SessionRecord& s = sink.started[0];
    EXPECT_EQ(s.mode, kModeRun);
    EXPECT_DOUBLE_EQ(s.start, start);
    EXPECT_EQ(s.contest_type, kRstSerial);
    EXPECT_EQ(s.call_pool, kPoolIntern);
    EXPECT_EQ(s.my_call, u"QX0DAH");
    EXPECT_EQ(s.speed, 20);
    EXPECT_EQ(s.pitch, 700);
    EXPECT_EQ(s.spacing, 2);

    ASSERT_EQ(sink.contacts.size(), 1u);
    const ContactRecord& c = sink.contacts[0];
    EXPECT_EQ(c.number, 1);
    EXPECT_EQ(c.call, u"K5ZZ");
    EXPECT_EQ(c.exchange, u"599 042");
    EXPECT_EQ(c.station_wpm, 20);
    // From the first "K5ZZ" to the log: the 2 + 3 + 5 seconds the script let pass.
    EXPECT_NEAR(c.seconds_to_log, 10.0, 0.01);
    EXPECT_DOUBLE_EQ(c.logged, rig.clock.now());
    EXPECT_EQ(c.call_queries, 1);
    EXPECT_EQ(c.exchange_queries, 1);
    // "K5ZB" was judged, asked about and replaced; "K5Z" on the way to the right
    // call and "04" on the way to the serial were not wrong.
    ASSERT_EQ(c.wrong_entries.size(), 1u);
    EXPECT_EQ(c.wrong_entries[0].part, EntryPart::kCall);
    EXPECT_EQ(c.wrong_entries[0].typed, u"K5ZB");
    EXPECT_EQ(c.wrong_entries[0].sent, u"K5ZZ");

    ASSERT_EQ(sink.after_contact.size(), 1u);
    EXPECT_EQ(sink.after_contact[0].contacts, 1);
    EXPECT_NEAR((sink.after_contact[0].end - start) * 86400.0, 10.0, 0.01);
    // One contact in ten seconds is 360 an hour.
    EXPECT_EQ(sink.after_contact[0].final_rate, 360);
    EXPECT_TRUE(sink.ended.empty()) << "the session goes on to the next station";
    EXPECT_TRUE(recorder.session_open());
}

// One session, one rate: the recorded rate counts from the first Tune to the last
// contact, while the session runs and after it has ended alike. The status bar's rate
// is the contest clock's, counted from start-up, and is not the session's.
TEST_F(Recorder, TheSessionKeepsTheRateOfItsLastContact) {
    run_steps(rig, run_contact_with_queries());
    rig.clock.advance_seconds(50);  // idle after the contact, then the window closes
    recorder.close();

    ASSERT_EQ(sink.after_contact.size(), 1u);
    ASSERT_EQ(sink.ended.size(), 1u);
    // One contact ten seconds after the first Tune is 360 an hour, before and after the end.
    EXPECT_EQ(sink.after_contact[0].final_rate, 360);
    EXPECT_EQ(sink.ended[0].final_rate, 360);
    EXPECT_EQ(sink.ended[0].contacts, 1);
    // Start-up was ten minutes before the Tune: 1 in 610 s is 6 an hour on the contest clock.
    EXPECT_EQ(text_to_utf8(rig.view.progress),
              "1 contacts. Rate: 6 contacts / hr. Time remaining: 50 mins.");
}

// Which typing counts as a wrong entry. The engine judges the box at every tick, so
// a tick may catch the operator in the middle of a call: an entry counts only when
// it was replaced rather than continued, was a complete attempt (as long as the call,
// or the exchange's number, or asked about) and was not right as far as it went.
TEST(RecorderWrongEntries, TypingSequencesThatCountAndThatDoNot) {
    struct Case {
        const char* name;
        std::vector<Text> call_typing;      // each one caught by a tick, then "K5ZZ"
        std::vector<Text> exchange_typing;  // each caught by a tick, then "042"
        std::vector<Text> wrong_calls, wrong_exchanges;
    } cases[] = {
        // Counted.
        {"a wrong last letter replaced", {u"K5ZB", u"K5Z"}, {}, {u"K5ZB"}, {}},
        {"a wrong call typed over at once", {u"W5ZZ"}, {}, {u"W5ZZ"}, {}},
        {"a letter too many", {u"K5ZZQ"}, {}, {u"K5ZZQ"}, {}},
        {"two wrong tries", {u"K5ZB", u"K5Z", u"K5ZC"}, {}, {u"K5ZB", u"K5ZC"}, {}},
        {"a short call asked about", {u"K5B?", u"K5"}, {}, {u"K5B"}, {}},
        {"a wrong number replaced", {}, {u"043", u"04"}, {}, {u"043"}},
        {"a short number asked about", {}, {u"05?", u"0"}, {}, {u"05"}},
        // Not counted.
        {"typed straight through", {u"K", u"K5", u"K5Z"}, {u"0", u"04"}, {}, {}},
        {"a slip taken back half way", {u"K5X", u"K5"}, {}, {}, {}},
        {"a short call typed over", {u"W5Z", u"W"}, {}, {}, {}},
        {"asked about, then finished", {u"K5?", u"K5"}, {}, {}, {}},
        {"right so far, then typed again", {u"K5Z", u"K"}, {}, {}, {}},
        {"right so far and asked about, then cleared", {u"K5?", u""}, {}, {}, {}},
        {"a slip in the number taken back", {}, {u"05", u"0"}, {}, {}},
        {"the number started, then typed again", {}, {u"04", u"0"}, {}, {}},
        {"the whole exchange started, then typed again", {}, {u"599 0", u"5"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedRig t;
        run_steps(t.rig, {{Act::kTune, {}, kTuneRst}, {Act::kTick}, {Act::kPlayOut}});
        // The station may answer a query or a number; it plays out before the next key.
        const auto type = [&t](const Text& typed) {
            t.type_and_tick(typed);
            t.rig.play_out();
        };
        for (const Text& typed : c.call_typing) type(typed);
        t.type_and_tick(u"K5ZZ");
        ASSERT_EQ(t.rig.sim.qso_state, 1);
        t.rig.play_out();
        for (const Text& typed : c.exchange_typing) type(typed);
        t.type_and_tick(u"042");
        ASSERT_EQ(t.sink.contacts.size(), 1u);
        std::vector<Text> calls, exchanges;
        for (const WrongEntry& w : t.sink.contacts[0].wrong_entries)
            (w.part == EntryPart::kCall ? calls : exchanges).push_back(w.typed);
        EXPECT_EQ(calls, c.wrong_calls);
        EXPECT_EQ(exchanges, c.wrong_exchanges);
    }
}

TEST_F(Recorder, EngineRunsTheSameWithAndWithoutIt) {
    ContestRig bare;
    bare.clock.advance_seconds(600);  // as the recorded rig
    bare.calls = rig.calls = {u"K5ZZ", u"W1XYZ"};
    std::vector<Step> steps = run_contact_with_queries();
    steps.push_back({Act::kTick, {}, kTuneRst});  // the next station
    steps.push_back({Act::kPlayOut});
    steps.push_back({Act::kType, u"W1XYQ"});
    steps.push_back({Act::kTick});
    const auto with = trace_of(rig, steps);
    const auto without = trace_of(bare, steps);
    EXPECT_EQ(with, without);
    EXPECT_EQ(rig.random.asked(), bare.random.asked()) << "the recorder draws nothing";
    EXPECT_EQ(sink.contacts.size(), 1u);
}

TEST_F(Recorder, SearchAndPounce) {
    rig.view.mode_index = kModeSnp;
    rig.view.contest = kTxCounty;
    rig.view.pool = kPool5;
    run_steps(rig, {
                       {Act::kTune, {}, {0, 2, 2, 41, 0, 0, 7}},
                       {Act::kTick, {}, {}, 0},
                       {Act::kPlayOut},
                       {Act::kType, u"K5ZZ"},
                       {Act::kTick, {}, {}, 1},
                       {Act::kPlayOut, {}, {}, 4},
                   });
    // The county drawn for the station, read back as the operator would type it.
    type_and_tick(u"599" + rig.sim.county);
    ASSERT_EQ(sink.started.size(), 1u);
    EXPECT_EQ(sink.started[0].mode, kModeSnp);
    EXPECT_EQ(sink.started[0].contest_type, kTxCounty);
    EXPECT_EQ(sink.started[0].call_pool, kPool5);
    ASSERT_EQ(sink.contacts.size(), 1u);
    EXPECT_EQ(sink.contacts[0].station_wpm, 21);
    EXPECT_EQ(sink.contacts[0].exchange, trim(rig.sim.station_exchange));
    EXPECT_TRUE(sink.contacts[0].wrong_entries.empty());
    // Calling the same station again is a duplicate, not a second contact.
    rig.play_out();
    type_and_tick(u"K5ZZ");
    EXPECT_EQ(sink.contacts.size(), 1u);
}

TEST_F(Recorder, SessionEnds) {
    // How each session ends: the period running out, a change of mode (latched by
    // tuning, or chosen in the mode box), closing the program.
    struct Case {
        const char* name;
        std::function<void(RecordedRig&)> end;
        SessionEnd reason;
    };
    const Case cases[] = {
        {"period",
         [](RecordedRig& t) {
             t.rig.clock.advance_minutes(51);
             t.type_and_tick(u"042");
             EXPECT_TRUE(t.rig.view.closed);
         },
         SessionEnd::kPeriod},
        {"mode latched",
         [](RecordedRig& t) {
             t.rig.view.mode_enabled = true;
             t.rig.view.mode_index = kModeDemo;
             t.rig.tuning.tune();
         },
         SessionEnd::kModeChange},
        {"mode chosen", [](RecordedRig& t) { t.recorder.mode_chosen(kModeSnp); },
         SessionEnd::kModeChange},
        {"closed", [](RecordedRig& t) { t.recorder.close(); }, SessionEnd::kClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedRig t;
        run_steps(t.rig, {
                             {Act::kTune, {}, kTuneRst},
                             {Act::kTick},
                             {Act::kPlayOut},
                             {Act::kType, u"K5ZZ"},
                             {Act::kTick},
                             {Act::kPlayOut, {}, {}, 4},
                         });
        t.rig.clock.advance_seconds(30);
        c.end(t);
        ASSERT_EQ(t.sink.ended.size(), 1u);
        EXPECT_EQ(t.sink.ended[0].end_reason, c.reason);
        EXPECT_DOUBLE_EQ(t.sink.ended[0].end, t.rig.clock.now());
        EXPECT_FALSE(t.recorder.session_open());
        // Nothing more is recorded for that session, and no second end comes.
        t.recorder.close();
        EXPECT_EQ(t.sink.ended.size(), 1u);
    }
}

TEST_F(Recorder, DemoIsNotRecorded) {
    rig.view.mode_index = kModeDemo;
    run_steps(rig, {
                       {Act::kTune, {}, kTuneRst},
                       {Act::kTick},
                       {Act::kPlayOut},
                       {Act::kTick},
                       {Act::kPlayOut, {}, {}, 4},
                       {Act::kTick, {}, {0}, 5},
                   });
    EXPECT_EQ(rig.view.log.size(), 1u);
    recorder.close();
    EXPECT_TRUE(sink.order.empty());
}

TEST_F(Recorder, ModeChosenAgainKeepsTheSession) {
    run_steps(rig, {{Act::kTune, {}, kTuneRst}});
    recorder.mode_chosen(kModeRun);
    EXPECT_TRUE(recorder.session_open());
    // A second tune in the same mode is the same session.
    run_steps(rig, {{Act::kTune, {}, kTuneRst}});
    EXPECT_EQ(sink.started.size(), 1u);
}

class PracticeRecording : public ::testing::Test {
  protected:
    PracticeRig rig;
    RecordingSink sink;
    HistoryRecorder recorder{rig.core.sim, rig.core.view, rig.core.keyer, rig.core.clock, sink};
    void SetUp() override {
        rig.sender.set_observer(&recorder);
        rig.core.engine.set_observer(&recorder);
        rig.core.tuning.set_observer(&recorder);
    }
};

TEST_F(PracticeRecording, SendPlayedOut) {
    rig.view.practice = u"cq de k5zz";
    rig.sender.send();
    rig.core.engine.tick();
    rig.core.clock.advance_seconds(12);
    rig.core.play_out();
    ASSERT_EQ(sink.practice.size(), 1u);
    const PracticeRecord& p = sink.practice[0];
    EXPECT_EQ(p.kind, PracticeKind::kSend);
    EXPECT_EQ(p.characters, 10);
    EXPECT_EQ(p.speed, 20);
    EXPECT_NEAR((p.end - p.start) * 86400.0, 12.0, 0.01);
    EXPECT_TRUE(sink.started.empty()) << "practice is not a contest session";
}

TEST_F(PracticeRecording, KindsAndStops) {
    // A loaded text, stopped after three characters.
    recorder.practice_text_loaded(u"vvv test");
    rig.view.practice = u"vvv test";
    rig.sender.send();
    rig.core.engine.tick();
    rig.play_one();
    rig.play_one();
    rig.sender.stop();
    // A random QSO, replaced by a typed text before it was sent at all.
    rig.sender.send_random_qso();
    rig.view.practice = u"abc";
    rig.sender.send();
    rig.core.engine.tick();
    recorder.close();
    ASSERT_EQ(sink.practice.size(), 2u);
    EXPECT_EQ(sink.practice[0].kind, PracticeKind::kLoadedText);
    EXPECT_EQ(sink.practice[0].characters, 3);
    EXPECT_EQ(sink.practice[1].kind, PracticeKind::kSend);
    EXPECT_GT(sink.practice[1].characters, 0);
}

}  // namespace

namespace {

TEST_F(Recorder, ASessionKeepsTheBandsConditionsAsItBegan) {
    Text band = u"SNR 15 dB, QSB slow";
    recorder.set_band_conditions([&band] { return band; });
    run_steps(rig, run_contact_with_queries());
    band.clear();  // switched off later in the session: the session keeps its start
    recorder.close();
    ASSERT_EQ(sink.started.size(), 1u);
    EXPECT_EQ(sink.started[0].band, u"SNR 15 dB, QSB slow");
    ASSERT_EQ(sink.ended.size(), 1u);
    EXPECT_EQ(sink.ended[0].band, u"SNR 15 dB, QSB slow");
}

TEST_F(Recorder, WithoutTheBandASessionRecordsNone) {
    run_steps(rig, run_contact_with_queries());
    ASSERT_EQ(sink.started.size(), 1u);
    EXPECT_TRUE(sink.started[0].band.empty());
}

}  // namespace
