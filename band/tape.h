#pragma once
// The samples a keyer hands over, one buffer at a time, queued in the order they are
// to sound; the band's mix takes them a sample at a time. It also measures how the
// buffers joined: a buffer that arrives after the tape ran dry came late, and the
// samples mixed meanwhile are silence added between two characters.
#include <cstddef>
#include <cstdint>
#include <vector>

class Tape {
  public:
    // The slowest character plus the lead, with room to spare: a keyer handing over a
    // character at a time never makes the tape grow while the band plays.
    static constexpr std::size_t initial_capacity = std::size_t{1} << 17;

    Tape() : ring_(initial_capacity, 0.0f) {}
    // Appends every sample, each times scale; the tape grows when a buffer does not fit
    // (a whole text rendered at once at a slow speed). Returns the tape position where
    // the buffer ends (read_count() reaches it once its last sample has been mixed).
    std::uint64_t append(const std::int16_t* samples, std::size_t n, float scale);
    std::size_t capacity() const { return ring_.size(); }
    std::size_t queued() const { return static_cast<std::size_t>(written_ - read_); }
    bool empty() const { return written_ == read_; }
    // The next sample, or 0 when the tape is empty.
    float take() {
        if (written_ == read_) {
            if (held_) ++dry_;
            return 0.0f;
        }
        // The ring's size is a power of two: a mask, not a division, per sample.
        return ring_[static_cast<std::size_t>(read_++) & (ring_.size() - 1)];
    }
    std::uint64_t read_count() const { return read_; }
    std::uint64_t write_count() const { return written_; }

    struct Joins {
        long joins = 0;      // buffers that followed another one
        long late = 0;       // of them, those that came after the tape ran dry
        long added_max = 0;  // the most silence added at one join, in samples
        long added_total = 0;
    };
    const Joins& joins() const { return joins_; }
    void reset_joins() { joins_ = {}; }

  private:
    // Room for `n` samples more, keeping what is queued in order.
    void make_room(std::size_t n);

    std::vector<float> ring_;
    std::uint64_t written_ = 0, read_ = 0;
    bool held_ = false;  // something was ever appended
    long dry_ = 0;       // samples taken from an empty tape since it last held something
    Joins joins_;
};
