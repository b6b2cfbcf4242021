#pragma once
// What the real-time benches share: SDL's disk driver capturing the stream to a file
// of its own, a robot text nobody reads, and a main thread blocked now and then as a
// slow handler would block it.
#include <unistd.h>

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "keyer/robot_text.h"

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

struct NoRobot final : RobotText {
    void append_robot_text(std::u16string_view) override {}
    void clear_robot_text() override {}
};

// "0,50,120": the stalls a benchmark runs with, in milliseconds.
inline std::vector<int> stall_list(const std::string& text) {
    std::vector<int> out;
    for (std::size_t at = 0; at != std::string::npos;) {
        const std::size_t comma = text.find(',', at);
        out.push_back(std::atoi(text.substr(at, comma - at).c_str()));
        at = comma == std::string::npos ? comma : comma + 1;
    }
    return out;
}

// Blocks the main thread for stall_ms every 700 ms while the timer runs (0: never).
inline void stall_every_700_ms(QTimer& staller, int stall_ms) {
    if (stall_ms <= 0) return;
    staller.setInterval(700);
    QObject::connect(&staller, &QTimer::timeout, [stall_ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(stall_ms));
    });
    staller.start();
}
