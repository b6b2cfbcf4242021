#include "key/sidetone_voice.h"

#include <algorithm>
#include <climits>

#include "keyer/tone_shape.h"

namespace key {

SidetoneVoice::SidetoneVoice() {
    tone::fill_sine_table(table_, 1.0L);
    set_pitch(700);
}

void SidetoneVoice::set_pitch(int hz) {
    phase_step_ = tone::phase_step(std::clamp(hz, 100, 3000));
}

void SidetoneVoice::set_volume(int position) {
    volume_ = std::clamp(position, 0, 10);
}

void SidetoneVoice::mark(const Mark& mark, bool complete) {
    // A straight key's open completes the tone it opened with.
    for (std::size_t i = 0; i < count_; ++i) {
        if (marks_[i].open_ended && marks_[i].mark.start == mark.start) {
            marks_[i].mark.length = mark.length + fall_samples;
            marks_[i].open_ended = !complete;
            return;
        }
    }
    if (count_ == capacity) {
        // More marks waiting than any keyer makes: the oldest goes, never the store.
        std::copy(marks_.begin() + 1, marks_.end(), marks_.begin());
        --count_;
    }
    marks_[count_++] = Pending{mark, !complete};
}

std::int16_t SidetoneVoice::sample_of(const Pending& p, std::int64_t t) const {
    const std::int64_t k = t - p.mark.start;  // 0-based sample of the element
    const auto angle = static_cast<std::uint64_t>((k * phase_step_) & tone::phase_mask);
    const std::int32_t scaled = table_[angle >> 15] * volume_ / 10;
    const std::int32_t i = static_cast<std::int32_t>(std::min<std::int64_t>(k + 1, INT32_MAX));
    // An open-ended tone has only its rise: its length is far beyond this sample.
    const std::int32_t n = p.open_ended ? INT32_MAX : p.mark.length;
    return tone::soften(static_cast<std::int16_t>(scaled), tone::edge_steps(i, n));
}

void SidetoneVoice::render(std::int16_t* out, std::size_t frames, std::int64_t from) {
    for (std::size_t j = 0; j < frames; ++j) {
        const std::int64_t t = from + static_cast<std::int64_t>(j);
        // Tones that have ended make way for the next.
        while (count_ > 0 && !marks_[0].open_ended && marks_[0].mark.end() <= t) {
            std::copy(marks_.begin() + 1, marks_.begin() + count_, marks_.begin());
            --count_;
        }
        out[j] = count_ > 0 && marks_[0].mark.start <= t ? sample_of(marks_[0], t) : 0;
    }
}

}  // namespace key
