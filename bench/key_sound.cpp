// The sidetone of the operator's key, for bench/first_sound.sh: the real sidetone
// stream on whatever SDL_AUDIODRIVER says. Each line read from standard input closes
// the straight key for 200 ms; the moment of the close (CLOCK_MONOTONIC, seconds) is
// written to standard output at once, before anything of it can sound.
//
//   key_sound < lines
//   key_sound --cpu SECONDS   squeezes the paddles at 30 wpm for SECONDS and prints
//                             the CPU time the process took per second of keying
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "key/sdl_sidetone.h"

namespace {

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    key::SdlSidetone sidetone;
    key::SidetoneEngine& engine = sidetone.engine();
    engine.set_pitch(700);
    engine.set_volume(5);
    if (!sidetone.start())
        std::fprintf(stderr, "key_sound: no sound device (%s): keying in silence\n",
                     sidetone.error().c_str());
    if (argc > 2 && std::strcmp(argv[1], "--cpu") == 0) {
        const double seconds = std::max(1.0, std::atof(argv[2]));
        engine.set_mode(key::KeyerMode::kIambicB);
        engine.set_wpm(30);
        const double before = cpu_seconds();
        const auto t0 = std::chrono::steady_clock::now();
        engine.contact(key::Contact::kDit, true, key::SdlSidetone::now_ns());
        engine.contact(key::Contact::kDah, true, key::SdlSidetone::now_ns());
        std::size_t marks = 0;
        while (std::chrono::steady_clock::now() - t0 < std::chrono::duration<double>(seconds)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            marks += engine.take_marks().size();  // as the window would, for the decoder
        }
        engine.release_all(key::SdlSidetone::now_ns());
        const double used = cpu_seconds() - before;
        std::printf("keyed %.0f s (%.1f s of it sounded), %zu marks, %s: %.2f ms CPU per second"
                    " of keying (%.3f %%)\n",
                    seconds, static_cast<double>(engine.sample_time()) / key::sample_rate, marks,
                    sidetone.audible() ? "sound device" : "no sound device", used * 1000 / seconds,
                    used * 100 / seconds);
        return 0;
    }
    engine.set_mode(key::KeyerMode::kStraight);
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::int64_t at = key::SdlSidetone::now_ns();
        engine.contact(key::Contact::kStraight, true, at);
        std::printf("%.6f\n", static_cast<double>(at) / 1e9);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        engine.contact(key::Contact::kStraight, false, key::SdlSidetone::now_ns());
    }
    return 0;
}
