// The live band on the real sound path: a long text sent by the keyer through the
// band on SDL's disk driver (real-time pace), with the main thread blocked for a
// while every 700 ms as a slow handler would block it. Prints, per stall, how the
// keyer's characters joined in the band (joins that came late, silence added) and
// the dropouts of the stream itself (runs of 8 or more zero samples in the capture:
// the band's noise never holds still that long), and the CPU time per audio minute.
//
//   band_gaps [--chars N] [--wpm N] [--stall A,B,..] [--device-lead MS]
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "band/band.h"
#include "bench_helpers.h"
#include "bench_options.h"
#include "busy_band.h"
#include "app/bridge/qt_event_pump.h"
#include "disk_capture.h"
#include "keyer/keyer.h"
#include "keyer/random_source.h"
#include "keyer/robot_text.h"
#include "keyer/sdl_wave_out.h"
#include "tests/keyer/stream_joins.h"

namespace {

void run(int chars, int wpm, int stall_ms, int device_lead_ms) {
    const std::string file = capture_to_disk("band_gaps");

    SdlWaveOut device(device_lead_ms);
    QtEventPump pump;
    ClockSeededRandom random;
    NoRobot robot;
    BandConditions c = busy_band(2);
    c.level_spread_db = BandConditions{}.level_spread_db;
    Band band(device, pump, c);
    Keyer keyer(band, random, pump, robot);
    if (!open_bench_keyer(keyer, device, 700, wpm)) return;
    QTimer staller;
    stall_every_700_ms(staller, stall_ms);
    const double cpu0 = cpu_seconds();
    const std::uint64_t mixed0 = band.samples_mixed();
    keyer.send_text = practice_text(chars);
    keyer.send_pos = 1;
    keyer.start_keying();
    while (keyer.key_down) pump.process_events();
    staller.stop();
    const Tape::Joins j = band.tuned_joins();
    const double audio_minutes = static_cast<double>(band.samples_mixed() - mixed0) / 8000 / 60;
    keyer.close_audio();
    const double cpu = cpu_seconds() - cpu0;
    const auto capture = read_capture(file);
    std::filesystem::remove(file);
    std::printf("| %d | %d | %ld | %ld | %ld | %ld | %.1f | %.3f |\n", wpm, stall_ms, j.joins,
                j.late, j.added_max, capture_dropouts(capture),
                static_cast<double>(capture.size()) / 8000, cpu / audio_minutes);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int chars = 150, wpm = 40, lead = SdlWaveOut::default_lead_ms;
    std::vector<int> stalls = {0, 50, 120};
    const char* const bench = "band_gaps";
    const int status = read_options(bench, argc, argv, [&](const std::string& opt,
                                                           const std::string& value) {
        if (opt == "--chars") {
            const auto n = parse_number(value, 1, 100000);
            if (!n) return refuse_option(bench, opt, value, "a count of characters from 1 to 100000");
            chars = *n;
        } else if (opt == "--wpm") {
            const auto n = parse_number(value, 5, 76);
            if (!n) return refuse_option(bench, opt, value, "a speed from 5 to 76 wpm");
            wpm = *n;
        } else if (opt == "--device-lead") {
            const auto n = parse_number(value, 0, 2000);
            if (!n) return refuse_option(bench, opt, value, "a lead from 0 to 2000 ms");
            lead = *n;
        } else if (opt == "--stall") {
            const auto v = parse_list(value, 0, 10000);
            if (!v) return refuse_option(bench, opt, value, "a list of stalls from 0 to 10000 ms");
            stalls = *v;
        } else {
            return unknown_option(bench, opt);
        }
        return 0;
    });
    if (status != 0) return status;
    std::printf(
        "band on SDL's disk driver: QSB fast, flutter, QRN 2, QRM; device lead %d ms, "
        "band lead %d ms\n\n",
        lead, Band::Timing{}.lead_ms);
    std::printf(
        "| wpm | stall (ms) | joins | late joins | most silence added (samples) | "
        "dropouts | captured (s) | CPU s per audio minute |\n|---|---|---|---|---|---|---|---|\n");
    for (int stall : stalls) run(chars, wpm, stall, lead);
    return 0;
}
