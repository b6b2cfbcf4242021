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
    if (n > ring_.size() - queued()) make_room(n);
    const std::size_t size = ring_.size();
    for (std::size_t i = 0; i < n; ++i)
        ring_[static_cast<std::size_t>((written_ + i) % size)] = samples[i] * scale;
    written_ += n;
    return written_;
}

void Tape::make_room(std::size_t n) {
    std::size_t size = ring_.size();
    while (size - queued() < n) size *= 2;
    std::vector<float> bigger(size, 0.0f);
    // Each queued sample keeps its position: it moves to that position's slot in the
    // bigger ring, so read_ and written_ stay as they are.
    for (std::uint64_t at = read_; at < written_; ++at)
        bigger[static_cast<std::size_t>(at % size)] =
            ring_[static_cast<std::size_t>(at % ring_.size())];
    ring_ = std::move(bigger);
}
