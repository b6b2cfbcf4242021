#pragma once
// The keyer: renders a text one character at a time and plays it through the
// wave-out device, one buffer at a time.
//
// Contract used by the rest of the program (tuning, the QSO engine, practice):
//   - put a non-empty text in send_text, set send_pos to 1, call start_keying();
//   - text_played_out is raised on the main thread when the text is used up,
//     before key_down becomes false;
//   - stop_sending() empties the text and returns once the keyer is idle;
//   - f (Hz) and dot_samples set the sound of what is rendered next;
//     build_sine_table() draws a new loudness within volume_position.
#include <cstdint>
#include <functional>

#include "keyer/event_pump.h"
#include "keyer/random_source.h"
#include "keyer/robot_text.h"
#include "keyer/text.h"
#include "keyer/wave_out.h"

class Keyer {
public:
    Keyer(WaveOut& device, RandomSource& random, EventPump& pump, RobotText& robot);
    ~Keyer();
    Keyer(const Keyer&) = delete;
    Keyer& operator=(const Keyer&) = delete;

    // Sound of what is rendered next.
    long double f = 1000;          // tone frequency, Hz
    std::int32_t dot_samples = 480;
    std::int32_t spacing_dots = 0;
    int volume_position = 1;       // the volume slider, 0..10
    void build_sine_table();

    // The send queue.
    Text send_text;
    std::int32_t send_pos = 0;
    bool key_down = false;
    std::function<void()> text_played_out;

    void init_keyer();
    // Opens the device; returns 0 or the multimedia error code of the failure.
    std::uint16_t open_audio();
    void start_keying();
    void stop_sending();
    // One call per completion, on the main thread.
    void wave_done();
    void close_audio();
};
