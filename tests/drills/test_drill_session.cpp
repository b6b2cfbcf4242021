// The drills run through a keyer on a virtual device: what is played, when an
// answer is taken, what reaches the history, and the keyer given back afterwards.
#include <gtest/gtest.h>

#include <array>

#include "drills/drill_session.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_event_pump.h"
#include "fakes/fake_random.h"
#include "fakes/recording_robot_text.h"
#include "fakes/virtual_wave_out.h"

namespace {

struct Recorder final : DrillSink, DrillView {
    std::vector<DrillAnswer> answers;
    std::vector<DrillRound> rounds;
    std::vector<Text> status;
    Text shown;
    int wanted = 0;
    void drill_answer(const DrillAnswer& a) override { answers.push_back(a); }
    void drill_round(const DrillRound& r) override { rounds.push_back(r); }
    void show_status(const Text& line) override { status.push_back(line); }
    void show_character(char16_t ch) override { shown += ch; }
    void answer_wanted() override { ++wanted; }
    void round_over(const DrillRound&) override {}
};

struct Rig {
    VirtualWaveOut device;
    FakeEventPump pump;
    RecordingRobotText robot;
    FakeRandom random;
    FakeClock clock;
    Keyer keyer{device, random, pump, robot};
    DrillKeying keying{keyer};
    Recorder rec;
    WeaknessModel weights;
    DrillSession session{keying, random, clock, rec, rec, weights};
    int owner_notices = 0;

    Rig() {
        keyer.init_keyer();
        keyer.open_audio();
        keyer.text_played_out = [this] { ++owner_notices; };
    }
    // Lets the keyer play everything queued, then the learner takes `seconds`.
    void listen(double seconds) {
        pump.run_all();
        clock.advance_seconds(seconds);
    }
    // The characters the robot line was shown, as the keyer rendered them.
    const Text& heard() const { return robot.shown; }
};

}  // namespace

TEST(DrillSession, InstantRoundTimesAnswersAndReplaysMisses) {
    Rig rig;
    // Two characters alike; each draw below half the total gives K.
    rig.random.script({0, 0, 0, 0, 0, 0, 0, 0, 9999});
    DrillSound sound;
    sound.wpm = 25;
    rig.session.start_instant(u"KM", 3, sound);
    rig.listen(0.6);
    rig.session.instant_key(u'k');  // right
    rig.listen(0.8);
    rig.session.instant_key(u'M');  // wrong: K again, shown
    EXPECT_EQ(rig.rec.shown, u"K");
    rig.session.instant_key(u'K');  // while the replay plays: not taken
    rig.listen(2.0);
    rig.session.instant_key(u'K');  // the third, right but slow
    rig.listen(0);
    ASSERT_EQ(rig.rec.answers.size(), 3u);
    EXPECT_NEAR(rig.rec.answers[0].seconds, 0.6, 1e-3);
    EXPECT_EQ(rig.rec.answers[1].typed, u"M");
    EXPECT_EQ(rig.rec.answers[1].sent, u"K");
    EXPECT_NEAR(rig.rec.answers[2].seconds, 2.0, 1e-3);
    EXPECT_EQ(rig.session.instant()->slow(), 1);
    ASSERT_EQ(rig.rec.rounds.size(), 1u);
    EXPECT_EQ(rig.rec.rounds[0].kind, DrillKind::kInstant);
    EXPECT_EQ(rig.rec.rounds[0].percent, 66);
    EXPECT_FALSE(rig.session.running());
    EXPECT_EQ(rig.heard().size(), 4u);  // three characters and one replay
    // The keyer is the contest's again, with its own spacing.
    EXPECT_EQ(rig.keyer.stretch.kind, StretchKind::kNone);
    const int before = rig.owner_notices;
    rig.keyer.send_text = u"TEST";
    rig.keyer.send_pos = 1;
    rig.keyer.start_keying();
    rig.pump.run_all();
    EXPECT_EQ(rig.owner_notices, before + 1);
}

TEST(DrillSession, TakingTheKeyerSilencesTheContestAfterItsCharacter) {
    Rig rig;
    rig.device.auto_complete = false;
    rig.keyer.send_text = u"CQ TEST";
    rig.keyer.send_pos = 1;
    rig.keyer.start_keying();
    rig.pump.when_idle = [&] { rig.device.complete_one(); };
    DrillSound sound;
    rig.session.start_koch(1, 1, sound);
    EXPECT_EQ(rig.owner_notices, 1);  // the station's text played out, cut short
    EXPECT_EQ(rig.heard().substr(0, 1), u"C");
    EXPECT_EQ(rig.keyer.send_text, rig.session.koch_text());
}

TEST(DrillSession, KochCopyScoredRecordedAndTheNextLessonReached) {
    Rig rig;
    DrillSound sound;
    sound.wpm = 20;
    sound.effective_wpm = 10;
    sound.stretch = StretchKind::kFarnsworth;
    rig.session.set_lesson_reached(3);
    rig.session.start_koch(3, 1, sound);
    const Text sent = rig.session.koch_text();
    EXPECT_EQ(sent.size(), 10u * 6 - 1);  // a minute at 10 wpm: ten groups
    EXPECT_EQ(rig.keyer.stretch.kind, StretchKind::kFarnsworth);
    rig.listen(70);
    const CopyScore score = rig.session.koch_copy(sent);
    EXPECT_EQ(score.percent(), 100);
    EXPECT_EQ(rig.session.lesson_reached(), 4);
    ASSERT_EQ(rig.rec.rounds.size(), 1u);
    EXPECT_EQ(rig.rec.rounds[0].lesson, 3);
    EXPECT_EQ(rig.rec.rounds[0].score, 4);
    ASSERT_EQ(rig.rec.answers.size(), 1u);
    EXPECT_EQ(rig.rec.answers[0].kind, DrillKind::kKoch);
    EXPECT_NEAR(rig.rec.answers[0].seconds, 70, 1e-3);
    EXPECT_EQ(rig.keyer.stretch.kind, StretchKind::kNone);

    // A poor copy of a lower lesson leaves the lesson reached where it was.
    rig.session.start_koch(2, 1, sound);
    rig.listen(1);
    // Every draw scripted 0: fifty K, of which one copied.
    EXPECT_EQ(rig.session.koch_copy(u"KMU").percent(), 2);
    EXPECT_EQ(rig.session.lesson_reached(), 4);
}

TEST(DrillSession, CallRoundOfFiftyWithRepeatAndBestScore) {
    static constexpr std::array<std::u16string_view, 1> pool{u"K1AB/P"};
    Rig rig;
    DrillSound sound;
    sound.wpm = 30;
    rig.session.start_calls(pool, sound);
    rig.listen(0.5);
    rig.session.call_entered(u"?");
    rig.listen(0.5);
    rig.session.call_entered(u"?");  // the one repeat is used
    EXPECT_EQ(rig.rec.status.back(), u"No more repeats for this call.");
    for (int i = 0; i < CallDrill::kCalls; ++i) {
        rig.session.call_entered(i % 5 == 4 ? u"K1AD/P" : u"K1AB/P");
        rig.listen(1);
    }
    ASSERT_EQ(rig.rec.answers.size(), 50u);
    ASSERT_EQ(rig.rec.rounds.size(), 1u);
    EXPECT_EQ(rig.rec.rounds[0].kind, DrillKind::kCall);
    EXPECT_EQ(rig.rec.rounds[0].percent, 80);
    EXPECT_EQ(rig.rec.rounds[0].score, rig.session.calls()->score());
    EXPECT_EQ(rig.session.calls()->wpm(), 30 + 40 - 10);
    EXPECT_EQ(rig.session.best_scores().scores().front(), rig.rec.rounds[0].score);
    // One play per call and the one repeat.
    EXPECT_EQ(rig.heard().size(), 51u * 6);
}

namespace {

// The silences between characters in what the device played: zero runs longer than
// an element's gap (a tone's own zero crossings are a sample or two).
std::vector<long> gaps_between_characters(const std::vector<std::int16_t>& stream, long dot) {
    std::vector<long> gaps;
    long run = 0;
    bool tone_seen = false;
    for (std::int16_t s : stream) {
        if (s != 0) {
            if (tone_seen && run > dot + dot / 2) gaps.push_back(run);
            tone_seen = true;
            run = 0;
        } else {
            ++run;
        }
    }
    return gaps;
}

}  // namespace

TEST(DrillSession, InstantReplayKeepsTheDrillsGapsAndPausesBeforeTheNext) {
    const struct {
        StretchKind stretch;
        int wpm, effective;
    } cases[] = {
        {StretchKind::kFarnsworth, 20, 10},
        {StretchKind::kWordsworth, 20, 10},
        {StretchKind::kFarnsworth, 25, 25},  // nothing stretched: the plain word gap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effective);
        Rig rig;
        DrillSound sound;
        sound.wpm = c.wpm;
        sound.effective_wpm = c.effective;
        sound.stretch = c.stretch;
        rig.session.start_instant(u"K", 2, sound);
        rig.listen(0.5);
        rig.session.instant_key(u'R');  // missed: K again, then the second K
        rig.listen(0.5);
        rig.session.instant_key(u'K');
        rig.listen(0);
        ASSERT_FALSE(rig.session.running());
        EXPECT_EQ(rig.heard(), u"KKK");  // K, its replay and the next K

        const long dot = Keyer::dot_samples_at(c.wpm);
        const StretchedSpacing drill = stretched_spacing(c.stretch, c.wpm, c.effective);
        const std::vector<long> gaps = gaps_between_characters(rig.device.stream(), dot);
        ASSERT_EQ(gaps.size(), 2u);
        // The first character is asked alone, at its own spacing (3 dots); the gap
        // after the replay is the drill's word gap, longer than its character gap.
        // (A tone's first and last samples may be zero: a little leeway.)
        const long leeway = dot / 8;
        EXPECT_NEAR(gaps[0], 3 * dot, leeway);
        EXPECT_NEAR(gaps[1], drill.word_gap, leeway);
        EXPECT_GT(gaps[1], drill.char_gap);
        EXPECT_GE(gaps[1], 7 * dot - leeway);
    }
}
