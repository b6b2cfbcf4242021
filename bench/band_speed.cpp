// What the live band costs: a sample with QSB, flutter, static and interference on
// and several stations calling (four, then eight, unless --stations says), rendered
// offline. Prints seconds of audio per CPU second (the band has to keep this far
// above 1 to run beside the window for an hour).
//
//   band_speed [--seconds N] [--stations N]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "band/band_sample.h"
#include "bench_helpers.h"
#include "bench_options.h"
#include "busy_band.h"

int main(int argc, char** argv) {
    double seconds = 600;
    std::vector<int> station_counts = {4, 8};
    const char* const bench = "band_speed";
    const int status = read_options(bench, argc, argv, [&](const std::string& opt,
                                                           const std::string& value) {
        if (opt == "--seconds") {
            const auto v = parse_seconds(value, 36000);
            if (!v) return refuse_option(bench, opt, value, "a length from 0 to 36000 s");
            seconds = *v;
        } else if (opt == "--stations") {
            const auto n = parse_number(value, 0, 20);
            if (!n) return refuse_option(bench, opt, value, "a number of stations from 0 to 20");
            station_counts = {*n};
        } else {
            return unknown_option(bench, opt);
        }
        return 0;
    });
    if (status != 0) return status;
    std::printf(
        "| Conditions | Stations | Audio (s) | CPU (s) | Audio s per CPU s "
        "|\n|---|---|---|---|---|\n");
    BandConditions quiet = busy_band(0);
    quiet.qsb = Qsb::off;
    quiet.flutter = quiet.qrm = false;
    struct Row {
        const char* name;
        BandConditions conditions;
    };
    for (int stations : station_counts) {
        for (const Row& r :
             {Row{"noise only", quiet}, Row{"QSB fast, flutter, QRN 3, QRM", busy_band(3)}}) {
            BandSampleOptions o;
            o.seconds = seconds;
            o.stations = stations;
            o.conditions = r.conditions;
            const double cpu0 = cpu_seconds();
            const auto samples = render_band_sample(o);
            const double cpu = cpu_seconds() - cpu0;
            const double audio = static_cast<double>(samples.size()) / 8000;
            std::printf("| %s | %d | %.0f | %.3f | %.0f |\n", r.name, stations, audio, cpu,
                        audio / cpu);
        }
    }
    return 0;
}
