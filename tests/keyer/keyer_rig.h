#pragma once
// A keyer on a virtual device, a test event queue, scripted loudness draws and a
// robot text that remembers what it was shown.
#include <cstdint>
#include <vector>

#include "fakes/fake_event_pump.h"
#include "fakes/fake_random.h"
#include "fakes/recording_robot_text.h"
#include "fakes/virtual_wave_out.h"
#include "keyer/keyer.h"

struct KeyerRig {
    VirtualWaveOut device;
    FakeEventPump pump;
    RecordingRobotText robot;
    FakeRandom random;
    Keyer keyer{device, random, pump, robot};

    // Sets the sound as the window's controls would: speed in wpm, pitch in Hz,
    // spacing item (0 Normal, 1 Medium, 2 Long, -1 none), volume position.
    void set_sound(int wpm, int pitch, int spacing_item = 0, int volume = 1, std::uint32_t draw = 0) {
        keyer.dot_samples = 9600 / wpm;
        keyer.f = pitch;
        keyer.spacing_dots = spacing_item * 3;
        keyer.volume_position = volume;
        random.script({draw});
        keyer.build_sine_table();
    }

    // Renders one character into a fresh buffer of the keyer's own size.
    std::vector<std::int16_t> render(char16_t ch) {
        std::vector<std::int16_t> buf(Keyer::buffer_samples, 0x5555);
        const std::int32_t bytes = keyer.render_char(buf.data(), buf.size(), ch);
        buf.resize(static_cast<std::size_t>(bytes / 2));
        return buf;
    }
};
