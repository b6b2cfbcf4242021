// What a pile-up costs in the band: Demo working a pile-up with every effect on
// (QSB fast, flutter, QRN 3, QRM), rendered offline. Prints seconds of audio per CPU
// second for a few pile-up sizes.
//
//   pileup_speed [--seconds N]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_helpers.h"
#include "bench_options.h"
#include "busy_band.h"
#include "pileup/pileup_sample.h"

int main(int argc, char** argv) {
    double seconds = 600;
    const char* const bench = "pileup_speed";
    const int status = read_options(bench, argc, argv, [&](const std::string& opt,
                                                           const std::string& value) {
        if (opt != "--seconds") return unknown_option(bench, opt);
        const auto v = parse_seconds(value, 36000);
        if (!v) return refuse_option(bench, opt, value, "a length from 0 to 36000 s");
        seconds = *v;
        return 0;
    });
    if (status != 0) return status;
    std::printf("| Callers | Audio (s) | CPU (s) | Audio s per CPU s |\n|---|---|---|---|\n");
    for (int callers : {1, 4, 8}) {
        PileupSampleOptions o;
        o.seconds = seconds;
        o.callers = callers;
        o.lid_percent = 20;
        o.conditions = busy_band(3);
        const double cpu0 = cpu_seconds();
        const auto samples = render_pileup_sample(o);
        const double cpu = cpu_seconds() - cpu0;
        const double audio = static_cast<double>(samples.size()) / 8000;
        std::printf("| %d | %.0f | %.3f | %.0f |\n", callers, audio, cpu, audio / cpu);
    }
    return 0;
}
