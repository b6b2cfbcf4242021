#pragma once
// The judgement of a hand's timing: for the dits, the dahs and the gaps within
// characters, between characters and between words, how many, their mean and spread
// in dits of the speed asked for, beside the ideal (1, 3, 1, 3 and 7 dits), and the
// ratio of the dah to the dit.
#include <array>
#include <cstddef>
#include <vector>

#include "key/send_decoder.h"

namespace key {

struct TimingFigure {
    std::size_t count = 0;
    double mean_dits = 0;    // 0 when count is 0
    double spread_dits = 0;  // standard deviation; 0 below two
    double ideal_dits = 0;
};

struct TimingReport {
    // Indexed by Timed.
    std::array<TimingFigure, 5> figures{};
    // Mean dah over mean dit; 0 until both were sent.
    double dah_dit_ratio = 0;
    const TimingFigure& operator[](Timed kind) const {
        return figures[static_cast<std::size_t>(kind)];
    }
};

double ideal_dits(Timed kind);

// `dot_samples` is the dit at the speed asked for.
TimingReport judge_timing(const std::vector<TimedLength>& timings, double dot_samples);

}  // namespace key
