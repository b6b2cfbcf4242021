#include "band/tape.h"

#include <algorithm>

std::uint64_t Tape::append(const std::int16_t* samples, std::size_t n, float scale) {
    if (held_) {
        ++joins_.joins;
        if (dry_ > 0) {
            ++joins_.late;
            joins_.added_total += dry_;
            joins_.added_max = std::max(joins_.added_max, dry_);
        }
    }
    held_ = true;
    dry_ = 0;
    n = std::min(n, capacity - queued());
    for (std::size_t i = 0; i < n; ++i)
        ring_[static_cast<std::size_t>((written_ + i) % capacity)] = samples[i] * scale;
    written_ += n;
    return written_;
}
