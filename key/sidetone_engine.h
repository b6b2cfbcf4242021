#pragma once
// The key on the sound thread: contacts come in from any thread stamped with the
// moment they changed (steady clock, nanoseconds); each period of the sound device
// takes them, runs the keyer to the period's end and sounds its marks, so a close is
// heard from the first sample of the next period, not after the send queue's buffers.
// The marks, as they are heard, go out to the main thread for the decoder.
//
// render() is the sound thread's: it never waits (a contact that comes in while the
// inbox is being filled is taken a period later) and allocates nothing. Everything
// else is for the other threads. Without a sound device a plain thread may call
// render() on a scratch buffer, so that keying and decoding go on in silence.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "key/key_event.h"
#include "key/key_input.h"
#include "key/sidetone_voice.h"

namespace key {

class SidetoneEngine {
  public:
    SidetoneEngine();

    // Any thread. A contact's change at steady-clock time `at_ns`.
    void contact(Contact c, bool closed, std::int64_t at_ns);
    // Every contact opens (focus lost, the port gone).
    void release_all(std::int64_t at_ns);

    // Settings, any thread; taken at the next period.
    void set_mode(KeyerMode mode) { mode_.store(static_cast<int>(mode)); }
    void set_wpm(int wpm) { wpm_.store(wpm); }
    void set_pitch(int hz) { pitch_.store(hz); }
    void set_volume(int position) { volume_.store(position); }

    // Sound thread: `frames` samples of the next period, at steady-clock time now_ns.
    void render(std::int16_t* out, std::size_t frames, std::int64_t now_ns);

    // Main thread: the complete marks heard since the last call, in order, and the
    // sample time the sound has reached.
    std::vector<Mark> take_marks();
    std::int64_t sample_time() const { return rendered_.load(std::memory_order_acquire); }
    // A contact is held as open after being closed too long.
    bool stuck() const { return stuck_.load(std::memory_order_acquire); }
    // A tone is sounding now.
    bool sounding() const { return sounding_.load(std::memory_order_acquire); }

  private:
    struct Stamped {
        std::int64_t at_ns = 0;
        Contact contact = Contact::kDit;
        bool closed = false;
        bool release_all = false;
    };
    void heard(const Mark& mark, bool complete);

    std::mutex inbox_mutex_;
    std::vector<Stamped> inbox_;  // reserved; a full inbox drops the oldest presses
    static constexpr std::size_t inbox_capacity = 256;
    std::array<Stamped, inbox_capacity> batch_{};

    std::atomic<int> mode_{static_cast<int>(KeyerMode::kIambicB)};
    std::atomic<int> wpm_{20};
    std::atomic<int> pitch_{700};
    std::atomic<int> volume_{5};

    KeyInput input_;
    SidetoneVoice voice_;
    std::int64_t stream_pos_ = 0;  // sample time of the next period
    std::atomic<std::int64_t> rendered_{0};
    std::atomic<bool> stuck_{false};
    std::atomic<bool> sounding_{false};

    // Complete marks for the main thread: a ring the sound thread fills and the main
    // thread empties; a full ring loses the newest mark rather than wait.
    static constexpr std::size_t outbox_capacity = 1024;
    std::array<Mark, outbox_capacity> outbox_{};
    std::atomic<std::uint64_t> out_written_{0};
    std::atomic<std::uint64_t> out_read_{0};
};

}  // namespace key
