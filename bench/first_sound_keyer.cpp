// The keyer's first sound after silence, for bench/first_sound.sh: the real keyer and
// SDL layer, set up as the window sets them up, on whatever SDL_AUDIODRIVER says.
// Each line read from standard input sends one "T" at 20 wpm; the time it was
// started (CLOCK_MONOTONIC, seconds) is written to standard output before anything
// of it sounds. The contest's engine starts a text the same way at its tick.
//
//   first_sound_keyer < lines
#include <QCoreApplication>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>

#include "app/bridge/qt_event_pump.h"
#include "keyer/keyer.h"
#include "keyer/random_source.h"
#include "keyer/robot_text.h"
#include "keyer/sdl_wave_out.h"

namespace {

struct NoRobot final : RobotText {
    void append_robot_text(std::u16string_view) override {}
    void clear_robot_text() override {}
};

double monotonic_seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SdlWaveOut device;
    QtEventPump pump;
    ClockSeededRandom random;
    NoRobot robot;
    Keyer keyer(device, random, pump, robot);
    keyer.init_keyer();
    keyer.dot_samples = Keyer::dot_samples_at(20);
    keyer.f = 700;
    keyer.volume_position = 5;
    keyer.build_sine_table();
    if (const std::uint16_t code = keyer.open_audio(); code != 0) {
        std::fprintf(stderr, "first_sound_keyer: cannot open the sound device (code %u): %s\n",
                     code, device.last_error().c_str());
        return 1;
    }
    const Text dash(1, u'T');
    std::string line;
    while (std::getline(std::cin, line)) {
        keyer.send_text = dash;
        keyer.send_pos = 1;
        const double started = monotonic_seconds();
        keyer.start_keying();
        std::printf("%.6f\n", started);
        std::fflush(stdout);
        while (keyer.key_down) pump.process_events();
    }
    keyer.close_audio();
    return 0;
}
