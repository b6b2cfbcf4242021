#pragma once
// What the real-time benches share: SDL's disk driver capturing the stream to a file
// of its own, a robot text nobody reads, and a main thread blocked now and then as a
// slow handler would block it.
#include <unistd.h>

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "keyer/keyer.h"
#include "keyer/robot_text.h"
#include "keyer/sdl_wave_out.h"

// Sends SDL's output to a fresh file in the temporary folder; returns its path.
inline std::string capture_to_disk(const std::string& name) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("dashwren_" + name + "_" + std::to_string(getpid()) + ".raw"))
                                 .string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    return file;
}

// Runs of at least 8 zero samples between the first and the last non-zero sample: the
// band's noise never holds still that long, so each is a dropout of the stream.
inline long capture_dropouts(const std::vector<std::int16_t>& s) {
    std::size_t first = 0, last = s.size();
    while (first < s.size() && s[first] == 0) ++first;
    while (last > first && s[last - 1] == 0) --last;
    long runs = 0, zeros = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (s[i] == 0) {
            if (++zeros == 8) ++runs;
        } else {
            zeros = 0;
        }
    }
    return runs;
}

// The keyer as the program sets it up (volume 3, the pitch, the speed when given),
// opened on the disk driver through whatever sound port it was made with. False, with
// the reason printed, when the device cannot be opened.
inline bool open_bench_keyer(Keyer& keyer, const SdlWaveOut& device, int pitch_hz, int wpm = 0) {
    keyer.init_keyer();
    if (wpm > 0) keyer.dot_samples = Keyer::dot_samples_at(wpm);
    keyer.f = pitch_hz;
    keyer.volume_position = 3;
    keyer.build_sine_table();
    if (const std::uint16_t code = keyer.open_audio(); code != 0) {
        std::printf("cannot open the disk driver (code %u): %s\n", code, device.last_error().c_str());
        return false;
    }
    return true;
}

struct NoRobot final : RobotText {
    void append_robot_text(std::u16string_view) override {}
    void clear_robot_text() override {}
};

// Blocks the main thread for stall_ms every 700 ms while the timer runs (0: never).
inline void stall_every_700_ms(QTimer& staller, int stall_ms) {
    if (stall_ms <= 0) return;
    staller.setInterval(700);
    QObject::connect(&staller, &QTimer::timeout, [stall_ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(stall_ms));
    });
    staller.start();
}
