// How characters join on the real sound path: a long text sent by the keyer through
// the SDL layer on SDL's disk driver (real-time pace), the capture compared with the
// offline rendering of the same characters. Prints, per run, the silence added
// between characters (median and largest, in samples), characters whose tone came
// out different, and the process's CPU time per minute of audio. With --stall the
// main thread is blocked that long every 700 ms, as a slow handler would block it.
//
//   keyer_gaps [--chars N] [--wpm A,B,..] [--stall A,B,..] [--lead MS]
//
// Defaults: 500 characters at 20 and 40 wpm, stalls of 0, 50 and 120 ms, lead 200 ms;
// a last run at 40 wpm with no lead at all shows what the lead is for.
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_helpers.h"
#include "bridge/qt_event_pump.h"
#include "disk_capture.h"
#include "keyer/keyer.h"
#include "keyer/random_source.h"
#include "keyer/robot_text.h"
#include "keyer/sdl_wave_out.h"
#include "tests/keyer/stream_joins.h"

namespace {

// The speeds a station can be heard at: one below the slowest setting to one above
// the fastest.
constexpr int min_wpm = 4;
constexpr int max_wpm = 76;

// A whole number within [low, high], or nothing: the bench refuses what it cannot use
// (a speed of 0 would divide by zero) rather than run on a made-up value.
std::optional<int> parse_number(const std::string& item, int low, int high) {
    if (item.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(item.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || v < low || v > high) return std::nullopt;
    return static_cast<int>(v);
}

// A comma-separated list of such numbers; nothing when any item is bad or none is given.
std::optional<std::vector<int>> parse_list(const std::string& s, int low, int high) {
    std::vector<int> v;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = s.find(',', from);
        const auto n = parse_number(s.substr(from, comma - from), low, high);
        if (!n) return std::nullopt;
        v.push_back(*n);
        if (comma == std::string::npos) return v;
        from = comma + 1;
    }
}

void run(int chars, int wpm, int stall_ms, int lead_ms) {
    const std::string file = capture_to_disk("keyer_gaps");

    SdlWaveOut device(lead_ms);
    QtEventPump pump;
    ClockSeededRandom random;
    NoRobot robot;
    Keyer keyer(device, random, pump, robot);
    keyer.init_keyer();
    keyer.dot_samples = 9600 / wpm;
    keyer.f = 700;
    keyer.volume_position = 3;
    keyer.build_sine_table();
    if (const std::uint16_t code = keyer.open_audio(); code != 0) {
        std::printf("cannot open the disk driver (code %u): %s\n", code,
                    device.last_error().c_str());
        return;
    }
    const Text text = practice_text(chars);
    std::vector<std::vector<std::int16_t>> rendered;
    std::vector<std::int16_t> buf(Keyer::buffer_samples);
    std::size_t total = 0;
    for (char16_t ch : text) {
        const auto n = static_cast<std::size_t>(keyer.render_char(buf.data(), buf.size(), ch) / 2);
        rendered.emplace_back(buf.begin(), buf.begin() + static_cast<long>(n));
        total += n;
    }

    QTimer staller;
    stall_every_700_ms(staller, stall_ms);
    const double cpu0 = cpu_seconds();
    keyer.send_text = text;
    keyer.send_pos = 1;
    keyer.start_keying();
    while (keyer.key_down) pump.process_events();
    staller.stop();
    keyer.close_audio();
    const double cpu = cpu_seconds() - cpu0;

    const auto capture = read_capture(file);
    std::filesystem::remove(file);
    StreamJoins j = measure_joins(capture, rendered);
    std::vector<long> added = j.added;
    std::sort(added.begin(), added.end());
    const long median = added.empty() ? 0 : added[added.size() / 2];
    const long largest = added.empty() ? 0 : added.back();
    const long smallest = added.empty() ? 0 : added.front();
    const long joins_with_gap =
        std::count_if(added.begin(), added.end(), [](long a) { return a != 0; });
    const double audio_minutes = static_cast<double>(total) / 8000.0 / 60.0;
    std::printf(
        "%4d wpm  stall %4d ms  lead %3d ms  chars %4d  joins %4zu  added median %5ld  max %6ld  "
        "min %3ld  joins with gap %4ld  tones differing %d  missing %d  CPU s per audio minute "
        "%.3f\n",
        wpm, stall_ms, lead_ms, chars, added.size(), median, largest, smallest, joins_with_gap,
        j.tones_differing, j.characters_wanted - j.characters_found, cpu / audio_minutes);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int chars = 500, lead = SdlWaveOut::default_lead_ms;
    std::vector<int> speeds = {20, 40}, stalls = {0, 50, 120};
    bool custom = false;
    const auto refuse = [](const std::string& opt, const std::string& value, const char* rule) {
        std::fprintf(stderr, "keyer_gaps: %s '%s' is not %s\n", opt.c_str(), value.c_str(), rule);
        return 2;
    };
    for (int i = 1; i < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt != "--chars" && opt != "--wpm" && opt != "--stall" && opt != "--lead") {
            std::fprintf(stderr, "keyer_gaps: unknown option %s\n", opt.c_str());
            return 2;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "keyer_gaps: %s needs a value\n", opt.c_str());
            return 2;
        }
        const std::string value = argv[i + 1];
        if (opt == "--chars") {
            const auto n = parse_number(value, 1, 100000);
            if (!n) return refuse(opt, value, "a count of characters from 1 to 100000");
            chars = *n;
        } else if (opt == "--wpm") {
            const auto v = parse_list(value, min_wpm, max_wpm);
            if (!v) return refuse(opt, value, "a list of speeds from 4 to 76 wpm");
            speeds = *v;
        } else if (opt == "--stall") {
            const auto v = parse_list(value, 0, 10000);
            if (!v) return refuse(opt, value, "a list of stalls from 0 to 10000 ms");
            stalls = *v;
        } else {
            const auto n = parse_number(value, 0, 2000);
            if (!n) return refuse(opt, value, "a lead from 0 to 2000 ms");
            lead = *n;
            custom = true;
        }
    }
    std::printf("keyer joins on SDL's disk driver, 8000 samples/s, callback period %d frames\n",
                SdlWaveOut::default_period_frames);
    for (int wpm : speeds)
        for (int stall : stalls) run(chars, wpm, stall, lead);
    if (!custom) run(std::min(chars, 100), 40, 0, 0);
    return 0;
}
