// How fast a practice text becomes a sound file: the rendering alone, then rendering
// and encoding into each format, in seconds of audio per second of CPU time (the
// process's own, user and system, so the figure does not depend on how busy the
// machine's other cores are). The file goes to a temporary folder and is removed.
//
//   sound_file_speed [--chars N] [--wpm N] [--runs N]
//
// Defaults: 3000 characters (words of letters and digits) at 20 wpm, best of 3 runs.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "bench_helpers.h"
#include "keyer/random_source.h"
#include "practice/practice_render.h"
#include "soundfile/save_sound_file.h"

namespace {

int option(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int chars = std::max(1, option(argc, argv, "--chars", 3000));
    const int wpm = option(argc, argv, "--wpm", 20);
    const int runs = std::max(1, option(argc, argv, "--runs", 3));
    const Text text = practice_text(chars);
    const PracticeSound sound{wpm, 700, 0, 5};
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("dw_sound_file_speed_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);

    double audio_seconds = 0;
    {
        ClockSeededRandom random;
        PracticeRender r(text, sound, random);
        audio_seconds = static_cast<double>(r.all().size()) / PracticeRender::sample_rate;
    }
    std::printf("%d characters at %d wpm: %.0f s of audio (%.1f min)\n", chars, sound.wpm,
                audio_seconds, audio_seconds / 60);
    std::printf("%-12s %12s %16s %12s\n", "format", "CPU s", "audio s / CPU s", "file KiB");

    const auto measure = [&](const char* name, const std::function<std::uintmax_t()>& work) {
        double best = 1e300;
        std::uintmax_t size = 0;
        for (int run = 0; run < runs; ++run) {
            const double t0 = cpu_seconds();
            size = work();
            best = std::min(best, cpu_seconds() - t0);
        }
        std::printf("%-12s %12.3f %16.0f %12.0f\n", name, best,
                    audio_seconds / std::max(best, 1e-6), static_cast<double>(size) / 1024);
    };

    measure("render only", [&] {
        ClockSeededRandom random;
        PracticeRender r(text, sound, random);
        std::vector<std::int16_t> piece;
        while (r.next(piece)) {
        }
        return std::uintmax_t{0};
    });
    for (const SoundFormatInfo& f : sound_formats()) {
        if (!sound_format_available(f.format)) continue;
        const std::string path = (folder / (std::string("bench.") + f.extension)).string();
        measure(f.name, [&] {
            ClockSeededRandom random;
            PracticeRender r(text, sound, random);
            const SaveOutcome saved = save_sound_file(path, f.format, r);
            if (saved.state != SaveOutcome::saved) {
                std::fprintf(stderr, "%s\n", saved.error.c_str());
                std::exit(1);
            }
            return std::filesystem::file_size(path);
        });
    }
    std::filesystem::remove_all(folder);
    return 0;
}
