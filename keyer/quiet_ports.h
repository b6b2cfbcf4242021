#pragma once
// The ports of a keyer that only renders into a buffer of its caller's: no device, no
// loudness draw, no events, no text shown. A band station or an offline sidetone keys
// its text with the keyer's own timing this way.
#include "keyer/event_pump.h"
#include "keyer/random_source.h"
#include "keyer/robot_text.h"
#include "keyer/wave_out.h"

struct QuietKeyerPorts final : WaveOut, RandomSource, EventPump, RobotText {
    std::uint16_t open(std::function<void()>) override { return 6; }
    void write(const std::int16_t*, std::size_t) override {}
    void close() override {}
    void play_loop(std::vector<std::int16_t>) override {}
    void stop_loop() override {}
    std::uint32_t random_below(std::uint32_t) override { return 0; }
    void process_events() override {}
    void post(std::function<void()>) override {}
    void append_robot_text(std::u16string_view) override {}
    void clear_robot_text() override {}
};
