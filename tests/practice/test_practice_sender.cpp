// Practice sending through the real keyer and QSO engine: Send, Stop, the repeat on
// "?", the latch of the mode, and the random QSO's hand-over.
#include <gtest/gtest.h>

#include "practice_rig.h"

namespace {

class Practice : public ::testing::Test {
  protected:
    PracticeRig rig;
    // A short name for the rig inside the fixture. Tests that loop over cases build a PracticeRig
    // of their own for each, so that no latched mode or count carries over.
    ContestRig& core = rig.core;
    // The keyer was started on this text and is sending it.
    void expect_sending(const Text& text) {
        EXPECT_TRUE(core.keyer.key_down);
        EXPECT_EQ(text_to_utf8(core.keyer.send_text), text_to_utf8(text));
        EXPECT_EQ(core.sim.qso_state, 0);
    }
    // A queued text and a finished one both stand in state 3. The wait tells them apart: 0 after
    // Send, so the next tick starts the text, and 4 once it has played.
    void expect_played_out() {
        EXPECT_FALSE(core.keyer.key_down);
        EXPECT_EQ(core.sim.qso_state, 3);
        EXPECT_EQ(core.sim.wait_ticks, 4);
    }
};

TEST_F(Practice, SendQueuesTheUpperCasedTextForTheNextTick) {
    struct Case {
        const char* what;
        Text box;
        Text sent;
    } cases[] = {
        {"lower case", u"cq de k1abc", u"CQ DE K1ABC"},
        {"two lines", u"vvv\r\nqrl?", u"VVV\r\nQRL?"},
        {"only line breaks", u"\r\n\r\n", u"\r\n\r\n"},
        {"accented letters stay", u"caf\u00e9 \u00fcber", u"CAF\u00e9 \u00fcBER"},
    };
    for (const auto& c : cases) {
        PracticeRig r;
        r.view.practice = c.box;
        // Starts at 4 so that the 0 expected below can only come from Send.
        r.core.sim.wait_ticks = 4;
        r.sender.send();
        // Queued: nothing sounds before the engine's tick.
        EXPECT_EQ(text_to_utf8(r.core.sim.station_call), text_to_utf8(c.sent)) << c.what;
        EXPECT_EQ(r.core.sim.station_msg, c.sent) << c.what;
        EXPECT_EQ(r.core.sim.qso_state, 3) << c.what;
        EXPECT_EQ(r.core.sim.wait_ticks, 0) << c.what;
        EXPECT_FALSE(r.core.keyer.key_down) << c.what;
        EXPECT_EQ(r.core.device.pending, 0) << c.what;
        r.core.engine.tick();
        EXPECT_TRUE(r.core.keyer.key_down) << c.what;
        EXPECT_EQ(r.core.keyer.send_text, c.sent) << c.what;
        EXPECT_EQ(text_to_utf8(r.core.view.reply_caption), "Call >") << c.what;
        r.core.play_out();
        // Line breaks count as characters: "VVV", CR LF and "QRL?" make 9.
        EXPECT_EQ(r.core.keyer.chars_played, static_cast<std::int32_t>(c.sent.size())) << c.what;
        EXPECT_EQ(r.core.sim.qso_state, 3) << c.what;
        EXPECT_EQ(r.core.sim.wait_ticks, 4) << c.what;
        // Played once: later ticks send nothing more.
        r.core.engine.tick();
        r.core.engine.tick();
        EXPECT_FALSE(r.core.keyer.key_down) << c.what;
    }
}

TEST_F(Practice, EmptyBoxOnlyClearsTheRobotLine) {
    rig.view.practice = u"";
    core.sim.station_msg = u"OLD";
    // A pitch that Send would overwrite. With the box empty both handlers return before they read
    // the settings, latch the mode or draw a number; the robot line is cleared once by each.
    core.keyer.f = 1000;
    rig.sender.send();
    rig.sender.send_random_qso();
    EXPECT_EQ(core.view.robot_clears, 2);
    EXPECT_EQ(core.sim.station_msg, u"OLD");
    EXPECT_TRUE(core.view.mode_enabled);
    EXPECT_EQ(core.sim.mode_index, 0);
    EXPECT_EQ(core.keyer.f, 1000);
    EXPECT_TRUE(core.random.asked().empty());  // nothing composed
    EXPECT_EQ(rig.view.random_qso_shows, 0);
    EXPECT_TRUE(rig.pauses.empty());
}

TEST_F(Practice, SendTakesPitchAndSpeedAndLatchesTheModeOnce) {
    rig.view.practice = u"test";
    core.view.pitch = 650;
    core.view.speed = 30;
    rig.sender.send();
    EXPECT_EQ(core.keyer.f, 650);
    // The dot is 9600 divided by the speed, cut to a whole number: 9600 / 30 is 320, and the 7
    // used below gives 1371.
    EXPECT_EQ(core.keyer.dot_samples, 320);
    EXPECT_EQ(core.sim.mode_index, kModePractice);
    EXPECT_FALSE(core.view.mode_enabled);
    EXPECT_EQ(core.view.robot_clears, 1);
    // The box is locked now: a later Send keeps the latched mode.
    core.view.mode_index = kModeRun;
    // Speed, unlike the mode, is read again at each Send.
    core.view.speed = 7;
    rig.sender.send();
    EXPECT_EQ(core.sim.mode_index, kModePractice);
    EXPECT_EQ(core.keyer.dot_samples, 1371);
}

TEST_F(Practice, SendWhileSendingStartsTheNewTextAtTheNextTick) {
    rig.view.practice = u"abc";
    rig.sender.send();
    core.engine.tick();
    expect_sending(u"ABC");
    // Send has to wait for the character the device already holds, so "B" still plays out and "C"
    // is never sent. That is why the count below is 2.
    rig.play_one();  // "A" played, "B" now with the device
    rig.view.practice = u"xyz";
    rig.sender.send();
    // The old text stopped after its current character; nothing more of it.
    EXPECT_FALSE(core.keyer.key_down);
    EXPECT_EQ(core.device.pending, 0);
    EXPECT_EQ(core.keyer.chars_sent, 2);
    EXPECT_EQ(core.sim.qso_state, 3);
    EXPECT_EQ(core.sim.wait_ticks, 0);
    core.engine.tick();
    expect_sending(u"XYZ");
    // Positions count from 1 and point at the next character, so 2 means that "X" has just gone to
    // the device.
    EXPECT_EQ(core.keyer.send_pos, 2);  // from its first character
    core.play_out();
    // The count runs on across texts: 2 from the old one and 3 from the new.
    EXPECT_EQ(core.keyer.chars_sent, 5);
    expect_played_out();
}

// Stop acts on the keyer, which is still silent here. The queued text stays in state 3 with no
// wait, and the tick sends it as if Stop had not been pressed.
TEST_F(Practice, StopBeforeTheTickLeavesTheQueue) {
    rig.view.practice = u"abc";
    rig.sender.send();
    rig.sender.stop();
    EXPECT_EQ(core.sim.qso_state, 3);
    EXPECT_EQ(core.sim.wait_ticks, 0);
    core.engine.tick();
    expect_sending(u"ABC");
}

TEST_F(Practice, StopDuringPlaybackEndsAfterTheCharacter) {
    rig.view.practice = u"paris";
    rig.sender.send();
    core.engine.tick();
    rig.play_one();
    rig.sender.stop();
    EXPECT_FALSE(core.keyer.key_down);
    EXPECT_EQ(core.keyer.chars_sent, 2);
    // After Stop the wait is 4, as at a natural end, and not the 0 that Send leaves, so the
    // stopped text is not queued again.
    expect_played_out();
    // Five ticks outlast the wait of 4, so a text that was still queued would show itself.
    for (int i = 0; i < 5; ++i) core.engine.tick();
    EXPECT_FALSE(core.keyer.key_down);
    EXPECT_EQ(core.keyer.chars_sent, 2);
}

TEST_F(Practice, QueryRepeatsOnceOrTwice) {
    // The draw picks the number of copies, 0 for one and 1 for two. Two blanks lead, and each copy
    // is followed by a blank.
    struct Case {
        std::uint32_t draw;
        const char* sent;
    } cases[] = {{0, "  QRL "}, {1, "  QRL QRL "}};
    for (const auto& c : cases) {
        PracticeRig r;
        r.view.practice = u"qrl";
        r.sender.send();
        r.core.engine.tick();
        // A "?" typed while the text plays waits for the text's end.
        r.core.view.set_entry_text(u"?");
        r.core.play_out();
        EXPECT_EQ(r.core.sim.qso_state, 3);
        // Scripted only now, because the draw is made at the tick that answers the "?" and not
        // while the text plays.
        r.core.random.script({c.draw});
        r.core.engine.tick();
        EXPECT_TRUE(r.core.keyer.key_down) << c.draw;
        EXPECT_EQ(text_to_utf8(r.core.keyer.send_text), c.sent);
        EXPECT_EQ(r.core.view.entry, u"");
    }
}

TEST_F(Practice, ReplyBoxAtSendTime) {
    struct Case {
        const char* what;
        Text entry;
        std::vector<std::uint32_t> draws;
        const char* sent;
        int state;
    } cases[] = {
        // A "?" already there: the repeat form at once.
        {"query", u"?", {1}, "  HI HI ", 0},
        // Other text: one time in three the robot asks back.
        {"other text, asks", u"XX", {2}, "? ", 0},
        {"other text, sends", u"XX", {0}, "HI", 0},
        // The whole text copied: it counts as a copied call.
        {"copied", u"hi", {}, "  ", 1},
    };
    for (const auto& c : cases) {
        PracticeRig r;
        r.view.practice = u"hi";
        r.core.view.entry = c.entry;
        r.sender.send();
        for (auto d : c.draws) r.core.random.script({d});
        r.core.engine.tick();
        // Fails if a branch asked for fewer draws than its case lists. The copied text lists none,
        // as it is settled without chance.
        EXPECT_TRUE(r.core.random.used_up()) << c.what;
        EXPECT_EQ(r.core.sim.qso_state, c.state) << c.what;
        // Only the start of the text is compared, over the length of the expected piece.
        EXPECT_EQ(text_to_utf8(r.core.keyer.send_text).substr(0, std::string(c.sent).size()),
                  c.sent)
            << c.what;
    }
}

TEST_F(Practice, RandomQsoIsShownAndQueued) {
    rig.view.practice = u"anything";
    core.view.my_call = u"k1abc";
    // Prefix "K", digit 4, letters Q R S, three letters, ..., "NY " (2), template 7.
    core.random.script({3, 4, 16, 17, 18, 0, 0, 0, 32, 0, 0, 0, 6});
    // "NY " carries call area 2, which replaces the drawn digit 4, so the robot signs K2QRS.
    // Template 7 has fixed words for name and town, and the drawn ones do not appear.
    rig.sender.send_random_qso();
    EXPECT_TRUE(core.random.used_up());
    const std::string text =
        "K1ABC K1ABC DE K2QRS K2QRS HELLO OM  TNX FOR THE CALL   MY NAME IS TAVRIN ES QTH IS "
        "QUELLPORT, TX   UR SIGS RST 579 579   BACK TU ";
    EXPECT_EQ(text_to_utf8(rig.view.random_qso_text), text);
    EXPECT_EQ(text_to_utf8(core.sim.station_msg), text);
    EXPECT_EQ(text_to_utf8(core.sim.station_call), text);
    EXPECT_EQ(core.sim.qso_state, 3);
    EXPECT_EQ(core.sim.mode_index, kModePractice);
    // The rig records the pauses without sleeping. There are eight, one more than
    // test_random_qso.cpp counts for draw_random_qso alone.
    EXPECT_EQ(rig.pauses, std::vector<int>(8, 50));
    core.engine.tick();
    expect_sending(rig.view.random_qso_text);
}

TEST_F(Practice, SecondRandomQsoBeforeTheTickReplacesTheFirst) {
    rig.view.practice = u"x";
    // The two scripts differ only in the digit, 1 and then 2. State 0 has no call area to override
    // it, so the texts differ in the robot's call, W1AAA against W2AAA.
    core.random.script({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6});
    rig.sender.send_random_qso();
    const Text first = core.sim.station_msg;
    core.random.script({0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6});
    rig.sender.send_random_qso();
    EXPECT_NE(core.sim.station_msg, first);
    EXPECT_EQ(rig.view.random_qso_text, core.sim.station_msg);
    core.engine.tick();
    expect_sending(core.sim.station_msg);
    // One character in all: nothing of the first text ever reached the keyer.
    EXPECT_EQ(core.keyer.chars_sent, 1);
}

}  // namespace
