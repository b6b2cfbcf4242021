/*
 * Converts measured lengths to dits and gathers a count, sum and sum of squares for each kind in
 * one pass, then derives the means, spreads and dah to dit ratio from them.
 */
#include "key/timing_report.h"

#include <algorithm>
#include <cmath>

namespace key {

double ideal_dits(Timed kind) {
    switch (kind) {
        case Timed::kDit: return 1;
        case Timed::kDah: return 3;
        case Timed::kElementGap: return 1;
        case Timed::kCharGap: return 3;
        case Timed::kWordGap: return 7;
    }
    return 0;
}

TimingReport judge_timing(const std::vector<TimedLength>& timings, double dot_samples) {
    TimingReport report;
    std::array<double, 5> sum{}, sum_sq{};
    for (std::size_t k = 0; k < report.figures.size(); ++k)
        report.figures[k].ideal_dits = ideal_dits(static_cast<Timed>(k));
    // Written as a negation so that NaN is caught too; the report then carries just the ideals.
    if (!(dot_samples > 0)) return report;
    for (const TimedLength& t : timings) {
        const auto k = static_cast<std::size_t>(t.kind);
        if (k >= report.figures.size()) continue;
        const double dits = static_cast<double>(t.samples) / dot_samples;
        ++report.figures[k].count;
        sum[k] += dits;
        sum_sq[k] += dits * dits;
    }
    for (std::size_t k = 0; k < report.figures.size(); ++k) {
        TimingFigure& f = report.figures[k];
        if (f.count == 0) continue;
        const double n = static_cast<double>(f.count);
        f.mean_dits = sum[k] / n;
        // Sample deviation, dividing by n - 1: lengths 0.9 and 1.1 give 2.02 - 2 = 0.02, so about
        // 0.14. Rounding can push equal lengths slightly below zero, which the max keeps from the
        // square root.
        if (f.count > 1)
            f.spread_dits = std::sqrt(std::max(0.0, (sum_sq[k] - n * f.mean_dits * f.mean_dits) / (n - 1)));
    }
    const TimingFigure& dit = report[Timed::kDit];
    const TimingFigure& dah = report[Timed::kDah];
    if (dit.count > 0 && dah.count > 0 && dit.mean_dits > 0)
        report.dah_dit_ratio = dah.mean_dits / dit.mean_dits;
    return report;
}

}  // namespace key
