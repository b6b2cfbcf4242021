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

int main(int argc, char** argv) {
    double seconds = 600;
    std::vector<int> station_counts = {4, 8};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--seconds") {
            seconds = std::atof(argv[i + 1]);
        } else if (opt == "--stations") {
            station_counts = {std::atoi(argv[i + 1])};
        } else {
            std::fprintf(stderr, "band_speed: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    if (seconds <= 0 || station_counts.front() < 0) {
        std::fprintf(stderr, "band_speed: --seconds must be positive, --stations not negative\n");
        return 2;
    }
    std::printf(
        "| Conditions | Stations | Audio (s) | CPU (s) | Audio s per CPU s "
        "|\n|---|---|---|---|---|\n");
    struct Row {
        const char* name;
        Qsb qsb;
        bool flutter;
        int qrn;
        bool qrm;
    };
    for (int stations : station_counts) {
        for (Row r : {Row{"noise only", Qsb::off, false, 0, false},
                      Row{"QSB fast, flutter, QRN 3, QRM", Qsb::fast, true, 3, true}}) {
            BandSampleOptions o;
            o.seconds = seconds;
            o.stations = stations;
            o.conditions.qsb = r.qsb;
            o.conditions.flutter = r.flutter;
            o.conditions.qrn_level = r.qrn;
            o.conditions.qrm = r.qrm;
            o.conditions.level_spread_db = 10;
            o.conditions.my_call = u"QX0DAH";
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
