// A pile-up on the real sound path: Demo works eight callers in the band on SDL's disk
// driver (real-time pace), the callers as band stations and the operator's sends
// through a sidetone keyer, with the main thread blocked for a while every 700 ms as
// a slow handler would block it. Prints, per stall, the dropouts of the stream (runs
// of 8 or more zero samples in the capture: the band's noise never holds still that
// long), the contacts made and the CPU time per audio minute. While the operator
// sends, the band is muted and the sidetone's gaps are true silence: zero runs there
// are not dropouts, and those stretches (with a second to spare for the band's mix
// ahead of the device) are left out of the count.
//
//   pileup_gaps [--seconds N] [--callers N] [--stall A,B,..]
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "band/band.h"
#include "bench_helpers.h"
#include "bench_options.h"
#include "busy_band.h"
#include "app/bridge/qt_event_pump.h"
#include "contest/draw_station_call.h"
#include "disk_capture.h"
#include "keyer/keyer.h"
#include "keyer/random_source.h"
#include "keyer/sdl_wave_out.h"
#include "pileup/band_pileup_audio.h"
#include "pileup/headless_contest_view.h"
#include "pileup/morse_timing.h"
#include "pileup/pileup_engine.h"
#include "tests/keyer/stream_joins.h"

namespace {

// When the operator's sends began and how long they lasted, in seconds from `start`.
struct SendLog final : PileupObserver {
    explicit SendLog(const Clock& clock) : clock_(clock), start(clock.now()) {}
    void operator_sent(const Text& text) override {
        spans.push_back({(clock_.now() - start) * 86400, morse_seconds(text, 30)});
    }
    const Clock& clock_;
    DateTime start;
    std::vector<std::pair<double, double>> spans;
};

// Zero runs of 8 or more outside the operator's sends. The capture is the device's
// time, which on a loaded machine falls behind the clock the sends were logged by
// (SDL's disk driver paces itself with sleeps): `pace` is capture seconds per clock
// second, so that a send late in the run is looked for where the capture has it.
long dropouts_outside(const std::vector<std::int16_t>& s, const SendLog& sends, double pace) {
    std::vector<bool> muted(s.size(), false);
    for (const auto& [clock_at, length] : sends.spans) {
        const double at = clock_at * pace;
        const auto from = static_cast<std::size_t>(std::max(0.0, at - 0.3) * 8000);
        const auto to = std::min(s.size(), static_cast<std::size_t>((at + length + 1.5) * 8000));
        for (std::size_t i = from; i < to; ++i) muted[i] = true;
    }
    std::vector<std::int16_t> open;
    long runs = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && !muted[i]) {
            open.push_back(s[i]);
            continue;
        }
        runs += capture_dropouts(open);
        open.clear();
    }
    return runs;
}

void run(double seconds, int callers, int stall_ms) {
    const std::string file = capture_to_disk("pileup_gaps");
    SdlWaveOut device(150);
    QtEventPump pump;
    ClockSeededRandom random;
    NoRobot robot;
    const BandConditions c = busy_band(3);
    Band band(device, pump, c);
    // The tuned station's keyer opens the band (and the device under it); the
    // operator's own keyer sends into the band's sidetone.
    Keyer tuned(band, random, pump, robot);
    Keyer sidetone(band.sidetone(), random, pump, robot);
    if (!open_bench_keyer(tuned, device, c.pitch_hz)) return;
    if (!open_bench_keyer(sidetone, device, c.pitch_hz)) return;
    // The capture starts with the device, opened just now.
    BandPileupAudio audio(band, sidetone);
    SystemClock clock;
    SimulatorState sim;
    sim.start_time = clock.now();
    sim.mode_index = kModeDemo;
    HeadlessContestView view(u"QX0DAH", 30, c.pitch_hz);
    PileupEngine engine(sim, view, random, clock, audio, draw_station_call);
    SendLog sends(clock);
    engine.set_observer(&sends);
    engine.set_callers(callers);
    engine.set_lid_percent(20);

    QTimer poller;
    poller.setInterval(20);
    QObject::connect(&poller, &QTimer::timeout, [&] { engine.poll(); });
    QTimer staller;
    stall_every_700_ms(staller, stall_ms);
    const double cpu0 = cpu_seconds();
    const std::uint64_t mixed0 = band.samples_mixed();
    engine.cq();
    poller.start();
    const double end = clock.now() + seconds / 86400;
    while (clock.now() < end) pump.process_events();
    poller.stop();
    staller.stop();
    engine.stop();
    const double audio_minutes = static_cast<double>(band.samples_mixed() - mixed0) / 8000 / 60;
    sidetone.close_audio();
    tuned.close_audio();
    const double cpu = cpu_seconds() - cpu0;
    const double clock_seconds = (clock.now() - sends.start) * 86400;
    const auto capture = read_capture(file);
    std::filesystem::remove(file);
    const double pace = static_cast<double>(capture.size()) / 8000 / clock_seconds;
    std::printf("| %d | %d | %zu | %ld | %.1f | %.3f |\n", callers, stall_ms,
                engine.contacts().size(), dropouts_outside(capture, sends, pace),
                static_cast<double>(capture.size()) / 8000, cpu / audio_minutes);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    double seconds = 60;
    int callers = 8;
    std::vector<int> stalls = {0, 50, 120};
    const char* const bench = "pileup_gaps";
    const int status = read_options(bench, argc, argv, [&](const std::string& opt,
                                                           const std::string& value) {
        if (opt == "--seconds") {
            const auto v = parse_seconds(value, 3600);
            if (!v) return refuse_option(bench, opt, value, "a length from 0 to 3600 s");
            seconds = *v;
        } else if (opt == "--callers") {
            const auto n = parse_number(value, 1, 8);
            if (!n) return refuse_option(bench, opt, value, "a number of callers from 1 to 8");
            callers = *n;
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
    std::printf("Demo pile-up in the band on SDL's disk driver: QSB fast, flutter, QRN 3, QRM\n\n");
    std::printf(
        "| callers | stall (ms) | contacts | dropouts | captured (s) | CPU s per audio minute |\n"
        "|---|---|---|---|---|---|\n");
    for (int stall : stalls) run(seconds, callers, stall);
    return 0;
}
