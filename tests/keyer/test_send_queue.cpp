// The send queue on a virtual device: one buffer at a time, the next character
// rendered when the last comes back, the end of a text raised once, and waits that
// always end.
#include <gtest/gtest.h>

#include "keyer_rig.h"

namespace {

// Wires a keyer to the virtual device with sound set and audio already open, and counts each end
// of text along with the key state seen at that moment. With auto_complete off, a test hands
// buffers back itself through complete_one and then runs the pump, so it can look at the state
// between the two steps.
struct QueueRig : KeyerRig {
    int played_out = 0;
    std::vector<bool> key_down_when_played_out;

    explicit QueueRig(bool auto_complete = true, std::uint16_t open_result = 0) {
        // Both device settings must be in place before open_audio below, which returns open_result
        // as its code.
        device.auto_complete = auto_complete;
        device.open_result = open_result;
        keyer.init_keyer();
        set_sound(30, 700);
        keyer.text_played_out = [this] {
            // The key state is recorded inside the callback because it changes right afterwards:
            // the callback still sees key_down true, and it is false once the pump has run.
            ++played_out;
            key_down_when_played_out.push_back(keyer.key_down);
        };
        keyer.open_audio();
    }
    void send(const Text& text) {
        keyer.send_text = text;
        // Positions count from 1, so 1 means the first character; after a one-character text the
        // position stands at 2.
        keyer.send_pos = 1;
        keyer.start_keying();
    }
    // What the device should have been given for these characters, in order.
    std::vector<std::int16_t> rendered(const Text& text) {
        // A separate rig does the rendering, so the robot text and counters of the rig under test
        // stay untouched. Speed and pitch must match the constructor's 30 and 700 or no comparison
        // would hold.
        KeyerRig ref;
        ref.set_sound(30, 700);
        std::vector<std::int16_t> all;
        for (char16_t ch : text) {
            const auto s = ref.render(ch);
            all.insert(all.end(), s.begin(), s.end());
        }
        return all;
    }
};

}  // namespace

TEST(SendQueue, OneCharacterText) {
    QueueRig rig(false);
    rig.send(u"E");
    EXPECT_TRUE(rig.keyer.key_down);
    ASSERT_EQ(rig.device.buffers.size(), 1u);
    EXPECT_EQ(rig.device.buffers[0], rig.rendered(u"E"));
    EXPECT_EQ(text_to_utf8(rig.robot.shown), "E");
    EXPECT_EQ(rig.keyer.chars_sent, 1);
    EXPECT_EQ(rig.keyer.chars_played, 0);
    EXPECT_EQ(rig.keyer.send_pos, 2);
    rig.pump.run_all();
    EXPECT_EQ(rig.played_out, 0) << "nothing ends before the device gives the buffer back";

    ASSERT_TRUE(rig.device.complete_one());
    EXPECT_TRUE(rig.keyer.key_down) << "the completion runs on the main thread, not inside the device";
    rig.pump.run_all();
    EXPECT_EQ(rig.played_out, 1);
    EXPECT_EQ(rig.key_down_when_played_out, std::vector<bool>{true});
    EXPECT_FALSE(rig.keyer.key_down);
    EXPECT_EQ(rig.keyer.chars_sent, 1);
    EXPECT_EQ(rig.keyer.chars_played, 1);
    EXPECT_EQ(rig.device.buffers.size(), 1u);
}

TEST(SendQueue, TextsPlayBackToBackOneBufferAtATime) {
    // The last two texts hold characters without a tone: a space, lower case and line ends. Each
    // still takes a buffer of its own, holding just the closing gap, so buffers and characters
    // stay one to one.
    const Text texts[] = {u"CQ TEST DE W5AB", u"5NN 042", u"TU $", u" ", u"cq\r\n"};
    QueueRig rig;
    int sent = 0;
    for (const Text& t : texts) {
        // Buffers and shown text are cleared for each text, but the keyer's counters run on across
        // texts: 15, 22, 26, 27 and finally 31.
        rig.device.buffers.clear();
        rig.robot.shown.clear();
        rig.send(t);
        rig.pump.run_all();
        sent += static_cast<int>(t.size());
        EXPECT_FALSE(rig.keyer.key_down) << text_to_utf8(t);
        EXPECT_EQ(rig.device.stream(), rig.rendered(t)) << text_to_utf8(t);
        EXPECT_EQ(rig.device.buffers.size(), t.size());
        EXPECT_EQ(rig.keyer.chars_sent, sent);
        EXPECT_EQ(rig.keyer.chars_played, sent);
    }
    EXPECT_EQ(rig.device.writes_while_busy, 0);
    EXPECT_EQ(rig.played_out, 5) << "once per text";
    EXPECT_EQ(rig.key_down_when_played_out, std::vector<bool>(5, true));
}

TEST(SendQueue, EachCharacterIsShownWhenThePreviousOneComesBack) {
    QueueRig rig(false);
    rig.send(u"AB C");
    // The third entry repeats "AB" because the space has a buffer but no display text. Four
    // characters need four completions, and the fourth ends the text.
    const char* shown_after[] = {"A", "AB", "AB", "ABC"};
    for (const char* expected : shown_after) {
        EXPECT_EQ(text_to_utf8(rig.robot.shown), expected);
        ASSERT_TRUE(rig.device.complete_one());
        EXPECT_EQ(text_to_utf8(rig.robot.shown), expected) << "not before the main thread runs";
        rig.pump.run_all();
    }
    EXPECT_FALSE(rig.keyer.key_down);
    EXPECT_EQ(rig.played_out, 1);
}

TEST(SendQueue, StartKeyingWhileSendingContinuesWithTheNewText) {
    QueueRig rig(false);
    rig.send(u"AB");
    // A marker in the phase: rendering a tone restarts the phase at 0, so 777 surviving the second
    // send shows that nothing was rendered by it.
    rig.keyer.angle = 777;
    rig.send(u"XY");  // the caller replaces the text while A plays
    EXPECT_EQ(rig.device.buffers.size(), 1u) << "the device is not touched";
    EXPECT_EQ(rig.keyer.angle, 777);
    EXPECT_EQ(rig.keyer.chars_sent, 1);
    while (rig.device.complete_one()) rig.pump.run_all();
    // B is never keyed. When A comes back, the keyer reads the new text from position 1 and goes
    // on with X, and the two texts count as one ending.
    EXPECT_EQ(rig.device.stream(), rig.rendered(u"AXY"));
    EXPECT_EQ(text_to_utf8(rig.robot.shown), "AXY");
    EXPECT_EQ(rig.played_out, 1);
    EXPECT_FALSE(rig.keyer.key_down);
}

TEST(SendQueue, StopSendingWhenIdleReturnsAtOnce) {
    QueueRig rig(false);
    rig.keyer.send_text = u"ABC";
    rig.keyer.send_pos = 2;
    // With the key up there is nothing to wait for: the text is dropped, the position stays where
    // it was, and no events are pumped.
    rig.keyer.stop_sending();
    EXPECT_TRUE(rig.keyer.send_text.empty());
    EXPECT_EQ(rig.keyer.send_pos, 2);
    EXPECT_EQ(rig.pump.pumps, 0);
    EXPECT_EQ(rig.played_out, 0);
}

TEST(SendQueue, StopSendingEndsAfterTheCharacterInFlight) {
    QueueRig rig(false);
    rig.send(u"PARIS PARIS");
    // Handing back P and A leaves R with the device, hence three buffers at this point.
    for (int i = 0; i < 2; ++i) {
        rig.device.complete_one();
        rig.pump.run_all();
    }
    ASSERT_EQ(rig.device.buffers.size(), 3u);
    // The device plays what it holds only while the wait keeps the events flowing.
    rig.pump.when_idle = [&] { rig.device.complete_one(); };
    rig.keyer.stop_sending();
    EXPECT_FALSE(rig.keyer.key_down);
    EXPECT_EQ(rig.played_out, 1) << "the engine still hears that the text is over";
    EXPECT_EQ(rig.device.buffers.size(), 3u) << "P, A and R, no more";
    EXPECT_EQ(rig.device.pending, 0) << "the character in flight came back";
    EXPECT_GT(rig.pump.pumps, 0);
    EXPECT_EQ(rig.keyer.chars_played, 3);
}

TEST(SendQueue, NothingToSendStillEndsTheText) {
    struct Case {
        Text text;
        std::int32_t pos;
    };
    // Each case has no character at its position: for "AB" the valid positions are 1 and 2, and an
    // empty text has none.
    const Case cases[] = {{u"", 1}, {u"AB", 0}, {u"AB", 3}, {u"AB", -4}};
    for (const Case& c : cases) {
        QueueRig rig;
        rig.keyer.send_text = c.text;
        rig.keyer.send_pos = c.pos;
        rig.keyer.start_keying();
        // The end isn't raised inside start_keying; it arrives through the pump, so the key is
        // down until the events run.
        EXPECT_TRUE(rig.keyer.key_down);
        rig.pump.run_all();
        EXPECT_FALSE(rig.keyer.key_down) << c.pos;
        EXPECT_EQ(rig.played_out, 1) << c.pos;
        EXPECT_TRUE(rig.device.buffers.empty());
        EXPECT_EQ(rig.keyer.chars_sent, 0);
        EXPECT_EQ(rig.keyer.chars_played, 0);
    }
}

TEST(SendQueue, WithoutADeviceATextStillEnds) {
    QueueRig rig(true, 6);
    EXPECT_FALSE(rig.keyer.audio_open());
    rig.send(u"CQ DE W5AB");
    EXPECT_TRUE(rig.keyer.key_down);
    rig.pump.run_all();
    EXPECT_FALSE(rig.keyer.key_down);
    EXPECT_EQ(rig.played_out, 1);
    EXPECT_EQ(text_to_utf8(rig.robot.shown), "CQDEW5AB");
    EXPECT_TRUE(rig.device.buffers.empty());
    // And a wait for it returns.
    rig.send(u"TEST");
    // No run_all comes before this call, so stop_sending has to pump the pending events itself
    // until the key is up.
    rig.keyer.stop_sending();
    EXPECT_FALSE(rig.keyer.key_down);
    EXPECT_EQ(rig.played_out, 2);
}

TEST(SendQueue, OpenReportsTheDevicesCode) {
    const std::uint16_t codes[] = {0, 2, 6, 32};
    for (std::uint16_t code : codes) {
        QueueRig rig(true, code);
        EXPECT_EQ(rig.keyer.audio_open(), code == 0);
        EXPECT_EQ(rig.device.opens, 1);
        EXPECT_TRUE(rig.keyer.send_text.empty());
        EXPECT_EQ(rig.keyer.send_pos, 0);
        // The QueueRig constructor discards what open_audio returns, so a second rig opens the
        // device by hand to compare the code.
        KeyerRig fresh;
        fresh.device.open_result = code;
        fresh.keyer.init_keyer();
        EXPECT_EQ(fresh.keyer.open_audio(), code);
    }
}

TEST(SendQueue, ClosingWithABufferOutStillEndsTheText) {
    QueueRig rig(false);
    rig.send(u"HELLO");
    rig.keyer.close_audio();
    EXPECT_EQ(rig.device.closes, 1);
    // The test never hands H back after closing, so the wait must end without a complete_one call.
    rig.keyer.stop_sending();
    EXPECT_FALSE(rig.keyer.key_down);
    EXPECT_EQ(rig.played_out, 1);
    rig.keyer.close_audio();
    EXPECT_EQ(rig.device.closes, 1) << "closed once";
}

TEST(SendQueue, AStrayCompletionIsIgnored) {
    QueueRig rig(false);
    rig.keyer.wave_done();  // idle: no buffer is out
    EXPECT_EQ(rig.keyer.chars_played, 0);
    EXPECT_EQ(rig.played_out, 0);
    rig.send(u"A");
    // Called directly, wave_done does its work at once without the pump. The first call ends the
    // text; the second finds the key up and must leave both counts at 1.
    rig.keyer.wave_done();
    rig.keyer.wave_done();  // the device reported the same buffer twice
    EXPECT_EQ(rig.keyer.chars_played, 1);
    EXPECT_EQ(rig.played_out, 1);
    EXPECT_FALSE(rig.keyer.key_down);
}

TEST(SendQueue, ChangesDuringAWordAreHeardFromTheNextCharacter) {
    QueueRig rig(false);
    rig.send(u"TT");
    // A dot grows from 320 samples at 30 wpm to 480 at 20. Both fields are read when a character
    // is rendered, so the first T keeps its old sound.
    rig.keyer.dot_samples = 9600 / 20;
    rig.keyer.f = 800;
    rig.device.complete_one();
    rig.pump.run_all();
    ASSERT_EQ(rig.device.buffers.size(), 2u);
    EXPECT_EQ(rig.device.buffers[0], rig.rendered(u"T")) << "the character with the device is unchanged";
    KeyerRig ref;
    ref.set_sound(20, 800);
    EXPECT_EQ(rig.device.buffers[1], ref.render(u'T'));
}
