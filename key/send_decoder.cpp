#include "key/send_decoder.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "keyer/keyer.h"
#include "keyer/morse_table.h"

namespace key {
char16_t char_of_pattern(std::u16string_view pattern) {
    if (pattern.empty()) return SendDecoder::unreadable;
    // Letters and digits first, so that a code two characters share reads as the
    // plainer one; then the rest in table order.
    for (char16_t ch = u'0'; ch <= u'Z'; ++ch)
        if (morse::morse_code(ch) == pattern) return ch;
    for (char16_t ch = morse::first_code; ch < u'0'; ++ch)
        if (morse::morse_code(ch) == pattern) return ch;
    return SendDecoder::unreadable;
}

SendDecoder::SendDecoder(int wpm)
    : dit_(Keyer::dot_samples_at(wpm)), dah_(3.0 * Keyer::dot_samples_at(wpm)),
      unit_(Keyer::dot_samples_at(wpm)) {}

double SendDecoder::gap_unit() const {
    return unit_;
}

void SendDecoder::learn_unit(double samples) {
    // A running mean over the first marks, with the speed expected counted as a few
    // of them, then a slow running average: one short or long element early on does
    // not turn character gaps into word gaps.
    constexpr double longest_memory = 7;
    unit_ += (samples - unit_) / (unit_weight_ + 1);
    unit_weight_ = std::min(unit_weight_ + 1, longest_memory);
}

namespace {

// Two means of the logarithms in `logs`, from the starting centres lo and hi, with
// `prior` more points at each starting centre.
std::pair<double, double> two_means(const double* logs, std::size_t n, double lo, double hi,
                                    double prior) {
    const double prior_lo = lo;
    const double prior_hi = hi;
    for (int round = 0; round < 8; ++round) {
        const double split = (lo + hi) / 2;
        double sum_lo = prior * prior_lo, sum_hi = prior * prior_hi;
        double n_lo = prior, n_hi = prior;
        for (std::size_t i = 0; i < n; ++i) {
            if (logs[i] < split) {
                sum_lo += logs[i];
                ++n_lo;
            } else {
                sum_hi += logs[i];
                ++n_hi;
            }
        }
        if (n_lo == 0 || n_hi == 0) break;
        lo = sum_lo / n_lo;
        hi = sum_hi / n_hi;
    }
    return {lo, hi};
}

}  // namespace

void SendDecoder::learn(double len) {
    recent_[recent_count_ % recent_.size()] = std::log(len);
    ++recent_count_;
    const std::size_t n = std::min(recent_count_, recent_.size());
    const double* logs = recent_.data();
    // The recent marks alone, when they hold both kinds clearly apart: that follows a
    // change of speed however large.
    auto [lo, hi] = two_means(logs, n, *std::min_element(logs, logs + n),
                              *std::max_element(logs, logs + n), 0);
    if (hi - lo < std::log(2.2)) {
        // Else the dit and dah expected so far count as a few marks more each, so that
        // a run of one kind (or the first few marks) leaves the other where it was.
        std::tie(lo, hi) = two_means(logs, n, std::log(dit_), std::log(dah_), 2);
    }
    dit_ = std::exp(lo);
    // Keep the two apart: a hand whose dahs are barely longer than its dits still
    // gets a split to read them by.
    dah_ = std::max(std::exp(hi), 1.5 * dit_);
}

void SendDecoder::mark(const Mark& m) {
    if (have_mark_) {
        const std::int64_t gap = m.start - last_end_;
        const double unit = gap_unit();
        const Timed kind = gap >= word_gap_dits * unit   ? Timed::kWordGap
                           : gap >= char_gap_dits * unit ? Timed::kCharGap
                                                         : Timed::kElementGap;
        if (gap >= 0) timings_.push_back(TimedLength{kind, gap});
        if (kind == Timed::kElementGap && gap > 0) learn_unit(static_cast<double>(gap));
        run_to(m.start);
    }
    have_mark_ = true;
    last_end_ = m.end();
    word_closed_ = false;
    const double len = m.length;
    const double unit = gap_unit();
    if (len < shortest_dits * unit || len > longest_dits * unit) {
        bad_mark_ = true;
        return;
    }
    learn(len);
    const bool dah = len > std::sqrt(dit_ * dah_);
    // The gap unit from the element as the code has it, whatever this hand's dahs.
    learn_unit(dah ? len / 3 : len);
    pattern_ += dah ? u'-' : u'.';
    timings_.push_back(TimedLength{dah ? Timed::kDah : Timed::kDit, m.length});
}

void SendDecoder::run_to(std::int64_t t) {
    if (!have_mark_) return;
    const double gap = static_cast<double>(t - last_end_);
    const double unit = gap_unit();
    if (gap >= char_gap_dits * unit && (!pattern_.empty() || bad_mark_)) end_char();
    if (gap >= word_gap_dits * unit && !word_closed_) {
        if (!pattern_.empty() || bad_mark_) end_char();
        text_ += u' ';
        word_closed_ = true;
    }
}

void SendDecoder::flush() {
    if (!pattern_.empty() || bad_mark_) end_char();
}

void SendDecoder::end_char() {
    text_ += bad_mark_ ? unreadable : char_of_pattern(pattern_);
    pattern_.clear();
    bad_mark_ = false;
}

std::u16string SendDecoder::take_new() {
    std::u16string fresh = text_.substr(std::min(given_, text_.size()));
    given_ = text_.size();
    return fresh;
}

}  // namespace key
