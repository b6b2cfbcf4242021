// The switch between the keyer and the sound card: straight through, the keyer's
// buffers and completions are the device's own; routed through the band they go
// there instead, with the same completion, and the effect loops stay on the device.
#include <gtest/gtest.h>

#include "band/sound_switch.h"
#include "fakes/virtual_wave_out.h"

namespace {

TEST(SoundSwitch, StraightThroughEverythingIsTheDevicesOwn) {
    VirtualWaveOut device;
    SoundSwitch sw(device);
    int done = 0;
    ASSERT_EQ(sw.open([&] { ++done; }), 0);
    const std::int16_t s[3] = {1, 2, 3};
    sw.write(s, 3);
    EXPECT_EQ(device.buffers.size(), 1u);
    EXPECT_EQ(done, 1);
    sw.close();
    EXPECT_EQ(device.closes, 1);
    device.open_result = 6;
    EXPECT_EQ(sw.open([] {}), 6);
    EXPECT_FALSE(sw.is_open());
}

TEST(SoundSwitch, RoutingTheBandInMovesBuffersAndCompletionsThereAndBack) {
    VirtualWaveOut device, band;
    SoundSwitch sw(device);
    int done = 0, band_writes = 0;
    sw.before_band_write([&] { ++band_writes; });
    ASSERT_EQ(sw.open([&] { ++done; }), 0);
    ASSERT_EQ(sw.route(&band), 0);
    EXPECT_EQ(device.closes, 1);
    EXPECT_TRUE(band.is_open);
    const std::int16_t s[2] = {7, 8};
    sw.write(s, 2);
    EXPECT_EQ(band.buffers.size(), 1u);
    EXPECT_EQ(band_writes, 1);
    EXPECT_TRUE(device.buffers.empty());
    EXPECT_EQ(done, 1);  // the band reports to the keyer's own completion
    sw.play_loop({1, 2});
    sw.stop_loop();
    EXPECT_EQ(device.loops.size(), 1u);
    EXPECT_EQ(device.loop_stops, 1);
    EXPECT_TRUE(band.loops.empty());

    ASSERT_EQ(sw.route(nullptr), 0);
    EXPECT_FALSE(band.is_open);
    EXPECT_TRUE(device.is_open);
    sw.write(s, 2);
    EXPECT_EQ(device.buffers.size(), 1u);
    EXPECT_EQ(band_writes, 1);
    EXPECT_EQ(done, 2);
}

TEST(SoundSwitch, ARouteChosenWhileClosedIsOpenedWithTheSwitchAndAFailedOneIsReported) {
    VirtualWaveOut device, band;
    SoundSwitch sw(device);
    ASSERT_EQ(sw.route(&band), 0);
    EXPECT_EQ(band.opens, 0);
    ASSERT_EQ(sw.open([] {}), 0);
    EXPECT_EQ(band.opens, 1);
    EXPECT_EQ(device.opens, 0);

    VirtualWaveOut broken;
    broken.open_result = 4;
    EXPECT_EQ(sw.route(&broken), 4);
    EXPECT_FALSE(sw.is_open());
    EXPECT_FALSE(band.is_open);
}

}  // namespace
