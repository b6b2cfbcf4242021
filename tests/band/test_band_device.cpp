// The band as the keyer's sound device, clocked block by block: the keyer's
// characters join with no silence added as long as the main thread answers within the
// lead, stations and the operator's own keyer are told when they are done, and the
// stream is the same samples as the band rendered offline.
#include <gtest/gtest.h>

#include "band/band.h"
#include "fakes/fake_event_pump.h"
#include "fakes/fake_random.h"
#include "fakes/recording_robot_text.h"
#include "keyer/keyer.h"
#include "step_device.h"

namespace {

BandConditions conditions() {
    BandConditions c;
    c.snr_db = 20;
    c.qsb = Qsb::fast;
    c.qrn_level = 1;
    c.seed = 5;
    return c;
}

// A keyer on the band, the band on a device the test clocks.
struct BandRig {
    StepDevice device;
    FakeEventPump pump;
    FakeRandom random;
    RecordingRobotText robot;
    Band band{device, pump, conditions(), Band::Timing{256, 200, 0}};
    Keyer keyer{band, random, pump, robot};
    int played_out = 0;

    BandRig() {
        keyer.init_keyer();
        keyer.dot_samples = Keyer::dot_samples_at(40);
        keyer.f = 700;
        keyer.text_played_out = [this] { ++played_out; };
        EXPECT_EQ(keyer.open_audio(), 0);
        EXPECT_TRUE(device.wait_for(1));
    }
    ~BandRig() { keyer.close_audio(); }

    void send(std::u16string_view text) {
        keyer.send_text = Text(text);
        keyer.send_pos = 1;
        keyer.start_keying();
    }
    // One block plays; the main thread answers what was posted, unless it is stalled.
    void step(bool main_thread_answers = true) {
        ASSERT_TRUE(device.step());
        if (main_thread_answers) pump.run_all();
    }
};

TEST(BandDevice, CharactersJoinWithNoSilenceUnlessTheMainThreadStallsPastTheLead) {
    struct Case {
        int stall_blocks;  // 32 ms each, every fifth character
        bool late;
    };
    for (Case c : {Case{0, false}, Case{5, false}, Case{8, true}}) {
        BandRig rig;
        const std::u16string text = u"CQ TEST DL1ABC DL1ABC TEST";
        rig.send(text);
        int blocks = 0;
        std::int32_t last_sent = 0;
        while (rig.keyer.key_down && blocks < 4000) {
            const bool stall = c.stall_blocks > 0 && rig.keyer.chars_sent % 5 == 0 &&
                               rig.keyer.chars_sent != last_sent;
            if (stall) {
                last_sent = rig.keyer.chars_sent;
                for (int i = 0; i < c.stall_blocks; ++i) rig.step(false);
            }
            rig.step();
            ++blocks;
        }
        ASSERT_FALSE(rig.keyer.key_down) << c.stall_blocks;
        EXPECT_EQ(rig.played_out, 1);
        const Tape::Joins j = rig.band.tuned_joins();
        EXPECT_EQ(j.joins, static_cast<long>(text.size()) - 1) << c.stall_blocks;
        EXPECT_EQ(j.late > 0, c.late) << c.stall_blocks;
        if (!c.late) {
            EXPECT_EQ(j.added_total, 0) << c.stall_blocks;
        }
    }
}

TEST(BandDevice, TheStreamIsWhatTheBandRendersOffline) {
    BandRig rig;
    for (int i = 0; i < 3; ++i) rig.step();
    rig.send(u"TEST");
    while (rig.keyer.key_down) rig.step();
    for (int i = 0; i < 10; ++i) rig.step();
    const std::vector<std::int16_t> live = rig.device.stream();

    // The same characters, rendered apart and put in at the samples they went in at.
    BandMix mix(conditions());
    Keyer k(rig.band, rig.random, rig.pump, rig.robot);
    k.init_keyer();
    k.dot_samples = Keyer::dot_samples_at(40);
    k.f = 700;
    std::vector<std::int16_t> buf(Keyer::buffer_samples), offline(live.size());
    std::size_t at = 0;
    // The first character went in before the fourth block (three stepped, one primed).
    const std::size_t start = 4 * 256;
    mix.render(offline.data(), start);
    at = start;
    for (char16_t ch : std::u16string(u"TEST")) {
        const auto n = static_cast<std::size_t>(k.render_char(buf.data(), buf.size(), ch) / 2);
        mix.add_tuned(buf.data(), n);
    }
    mix.render(offline.data() + at, live.size() - at);
    EXPECT_EQ(live, offline);
}

TEST(BandDevice, StationsAreToldWhenTheirTextIsOverNotWhenSilenced) {
    BandRig rig;
    int done = 0, silenced = 0;
    StationVoice v;
    v.wpm = 40;
    rig.band.send(v, u"EE", [&] { ++done; });
    const auto gone = rig.band.send(v, u"TEST TEST", [&] { ++silenced; });
    rig.step();
    rig.band.silence(gone);
    for (int i = 0; i < 20 && done == 0; ++i) rig.step();
    EXPECT_EQ(done, 1);
    for (int i = 0; i < 200; ++i) rig.step();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(silenced, 0);
}

TEST(BandDevice, TheOperatorsKeyerSendsThroughTheSidetone) {
    BandRig rig;
    Keyer op(rig.band.sidetone(), rig.random, rig.pump, rig.robot);
    op.init_keyer();
    op.volume_position = 5;
    op.build_sine_table();
    op.dot_samples = Keyer::dot_samples_at(30);
    op.f = 600;
    int played_out = 0;
    op.text_played_out = [&] { ++played_out; };
    ASSERT_EQ(op.open_audio(), 0);
    op.send_text = u"TU";
    op.send_pos = 1;
    op.start_keying();
    for (int i = 0; i < 200 && op.key_down; ++i) rig.step();
    EXPECT_FALSE(op.key_down);
    EXPECT_EQ(played_out, 1);
    // Its first element is in the stream exactly as the keyer rendered it.
    std::vector<std::int16_t> buf(Keyer::buffer_samples);
    op.render_char(buf.data(), buf.size(), u'T');
    const std::vector<std::int16_t> s = rig.device.stream();
    const auto it = std::search(s.begin(), s.end(), buf.begin() + 100, buf.begin() + 900);
    EXPECT_NE(it, s.end());
}

}  // namespace
