/*
 * Turns stamped contact changes into sidetone samples and finished marks. Changes wait in a
 * mutex-guarded inbox until render() moves them to its own batch, converts their times to sample
 * positions and feeds them to input_. That calls back into heard(), which passes marks to the
 * voice and puts complete ones in a lock-free ring for take_marks(). Settings and status cross
 * between threads as atomics.
 */
#include "key/sidetone_engine.h"

#include <algorithm>

namespace key {

SidetoneEngine::SidetoneEngine()
    : input_([this](const Mark& m, bool complete) { heard(m, complete); }) {
    // With the room reserved and the size held at the capacity, push_back does not reallocate.
    inbox_.reserve(inbox_capacity);
}

void SidetoneEngine::contact(Contact c, bool closed, std::int64_t at_ns) {
    std::lock_guard lock(inbox_mutex_);
    if (inbox_.size() == inbox_capacity) inbox_.erase(inbox_.begin());
    inbox_.push_back(Stamped{at_ns, c, closed, false});
}

void SidetoneEngine::release_all(std::int64_t at_ns) {
    std::lock_guard lock(inbox_mutex_);
    if (inbox_.size() == inbox_capacity) inbox_.erase(inbox_.begin());
    // Only the time and the last flag matter here; render() ignores the contact and its state when
    // release_all is set.
    inbox_.push_back(Stamped{at_ns, Contact::kDit, false, true});
}

void SidetoneEngine::heard(const Mark& mark, bool complete) {
    voice_.mark(mark, complete);
    if (!complete) return;
    // Both counters only grow, and their difference is the number of marks waiting: written 1030
    // and read 6 makes 1024, so the ring is full. The release store comes after the slot is
    // filled, so the reader sees a whole mark.
    const std::uint64_t w = out_written_.load(std::memory_order_relaxed);
    if (w - out_read_.load(std::memory_order_acquire) >= outbox_capacity) return;
    outbox_[w % outbox_capacity] = mark;
    out_written_.store(w + 1, std::memory_order_release);
}

void SidetoneEngine::render(std::int16_t* out, std::size_t frames, std::int64_t now_ns) {
    PaddleKeyer& keyer = input_.keyer();
    keyer.set_mode(static_cast<KeyerMode>(mode_.load(std::memory_order_relaxed)));
    keyer.set_wpm(wpm_.load(std::memory_order_relaxed));
    voice_.set_pitch(pitch_.load(std::memory_order_relaxed));
    voice_.set_volume(volume_.load(std::memory_order_relaxed));

    std::size_t n = 0;
    if (inbox_mutex_.try_lock()) {
        // The batch is as large as the inbox can get, so the clear below loses nothing.
        n = std::min(inbox_.size(), batch_.size());
        std::copy_n(inbox_.begin(), n, batch_.begin());
        inbox_.clear();
        inbox_mutex_.unlock();
    }
    // What came in since the last period is placed from this period's first sample
    // on, keeping the times between its changes, so a close sounds at once and a
    // straight key's marks keep their lengths.
    const std::int64_t start = stream_pos_;
    const std::int64_t first_ns = n > 0 ? batch_[0].at_ns : now_ns;
    std::int64_t last = start;
    for (std::size_t i = 0; i < n; ++i) {
        const Stamped& e = batch_[i];
        // In a period of 512 frames, a change worked out at sample 600 is placed at 511. Stamps
        // from different threads may arrive out of order; the max with `last` keeps positions from
        // running backwards.
        const std::int64_t offset = std::clamp<std::int64_t>(
            (e.at_ns - first_ns) * sample_rate / 1'000'000'000, 0,
            static_cast<std::int64_t>(frames > 0 ? frames - 1 : 0));
        const std::int64_t at = std::max(last, start + offset);
        last = at;
        if (e.release_all)
            input_.release_all(at);
        else
            input_.take(KeyEvent{at, e.contact, e.closed});
    }
    const std::int64_t end = start + static_cast<std::int64_t>(frames);
    // Must come before the voice renders, so that marks begun in this period are there to sound.
    // With no frames, end - 1 lies before `last`, hence the max.
    input_.run_to(std::max(end - 1, last));
    voice_.render(out, frames, start);
    stream_pos_ = std::max(end, last);
    rendered_.store(stream_pos_, std::memory_order_release);
    stuck_.store(input_.stuck(), std::memory_order_release);
    sounding_.store(voice_.busy(), std::memory_order_release);
}

std::vector<Mark> SidetoneEngine::take_marks() {
    std::vector<Mark> marks;
    const std::uint64_t w = out_written_.load(std::memory_order_acquire);
    std::uint64_t r = out_read_.load(std::memory_order_relaxed);
    for (; r < w; ++r) marks.push_back(outbox_[r % outbox_capacity]);
    // Stored after the copying, since it frees those slots for the sound thread to overwrite.
    out_read_.store(r, std::memory_order_release);
    return marks;
}

}  // namespace key
