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
#include "bench_options.h"
#include "app/bridge/qt_event_pump.h"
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

void run(int chars, int wpm, int stall_ms, int lead_ms) {
    const std::string file = capture_to_disk("keyer_gaps");

    SdlWaveOut device(lead_ms);
    QtEventPump pump;
    ClockSeededRandom random;
    NoRobot robot;
    Keyer keyer(device, random, pump, robot);
    if (!open_bench_keyer(keyer, device, 700, wpm)) return;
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
    const char* const bench = "keyer_gaps";
    const int status = read_options(bench, argc, argv, [&](const std::string& opt,
                                                           const std::string& value) {
        if (opt == "--chars") {
            const auto n = parse_number(value, 1, 100000);
            if (!n) return refuse_option(bench, opt, value, "a count of characters from 1 to 100000");
            chars = *n;
        } else if (opt == "--wpm") {
            const auto v = parse_list(value, min_wpm, max_wpm);
            if (!v) return refuse_option(bench, opt, value, "a list of speeds from 4 to 76 wpm");
            speeds = *v;
        } else if (opt == "--stall") {
            const auto v = parse_list(value, 0, 10000);
            if (!v) return refuse_option(bench, opt, value, "a list of stalls from 0 to 10000 ms");
            stalls = *v;
        } else if (opt == "--lead") {
            const auto n = parse_number(value, 0, 2000);
            if (!n) return refuse_option(bench, opt, value, "a lead from 0 to 2000 ms");
            lead = *n;
            custom = true;
        } else {
            return unknown_option(bench, opt);
        }
        return 0;
    });
    if (status != 0) return status;
    std::printf("keyer joins on SDL's disk driver, 8000 samples/s, callback period %d frames\n",
                SdlWaveOut::default_period_frames);
    for (int wpm : speeds)
        for (int stall : stalls) run(chars, wpm, stall, lead);
    if (!custom) run(std::min(chars, 100), 40, 0, 0);
    return 0;
}
