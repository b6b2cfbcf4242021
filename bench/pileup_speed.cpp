// What a pile-up costs in the band: Demo working a pile-up with every effect on
// (QSB fast, flutter, QRN 3, QRM), rendered offline. Prints seconds of audio per CPU
// second for a few pile-up sizes.
//
//   pileup_speed [--seconds N]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_helpers.h"
#include "pileup/pileup_sample.h"

int main(int argc, char** argv) {
    double seconds = 600;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--seconds") {
            seconds = std::atof(argv[i + 1]);
        } else {
            std::fprintf(stderr, "pileup_speed: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    if (seconds <= 0) {
        std::fprintf(stderr, "pileup_speed: --seconds must be positive\n");
        return 2;
    }
    std::printf("| Callers | Audio (s) | CPU (s) | Audio s per CPU s |\n|---|---|---|---|\n");
    for (int callers : {1, 4, 8}) {
        PileupSampleOptions o;
        o.seconds = seconds;
        o.callers = callers;
        o.lid_percent = 20;
        o.conditions.qsb = Qsb::fast;
        o.conditions.flutter = true;
        o.conditions.qrn_level = 3;
        o.conditions.qrm = true;
        o.conditions.level_spread_db = 10;
        o.conditions.my_call = u"QX0DAH";
        const double cpu0 = cpu_seconds();
        const auto samples = render_pileup_sample(o);
        const double cpu = cpu_seconds() - cpu0;
        const double audio = static_cast<double>(samples.size()) / 8000;
        std::printf("| %d | %.0f | %.3f | %.0f |\n", callers, audio, cpu, audio / cpu);
    }
    return 0;
}
