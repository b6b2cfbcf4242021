#pragma once
// The sidetone's samples: the marks of the keyer sounded with the program's own tone
// shape (the rise over the first samples and the fall over the last of every element,
// keyed at phase 0), at a pitch and a loudness of its own. A straight key's tone,
// whose length is not known while it sounds, rises at the close and falls over the
// 32 samples after the open.
//
// Works on a fixed store: nothing is allocated while it renders, so the sound thread
// can run it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "key/key_event.h"

namespace key {

class SidetoneVoice {
  public:
    SidetoneVoice();

    // From the next element on.
    void set_pitch(int hz);
    void set_volume(int position);  // 0..10, as the main volume slider

    // A mark as the keyer tells it (see PaddleKeyer::MarkSink).
    void mark(const Mark& mark, bool complete);
    // Renders `frames` samples of sample time from `from` on. Marks that start before
    // `from` are sounded from where they are.
    void render(std::int16_t* out, std::size_t frames, std::int64_t from);
    // A tone is sounding or waiting to sound.
    bool busy() const { return count_ > 0; }

    static constexpr int fall_samples = 32;

  private:
    struct Pending {
        Mark mark;
        bool open_ended = false;  // a straight key still closed
    };
    std::int16_t sample_of(const Pending& p, std::int64_t t) const;

    std::vector<std::int16_t> table_;
    std::int64_t phase_step_ = 0;
    int volume_ = 5;
    // Marks in start order; the first is the one sounding.
    static constexpr std::size_t capacity = 16;
    std::array<Pending, capacity> marks_{};
    std::size_t count_ = 0;
};

}  // namespace key
