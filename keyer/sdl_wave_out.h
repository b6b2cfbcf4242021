#pragma once
// The sound card through SDL2 audio, in the keyer's own format (8000 samples/s,
// signed 16-bit, mono); SDL converts for the hardware.
//
// Characters must join without added silence. Each buffer the keyer hands over is
// copied into a ring of our own; the device callback plays from the ring (zeros only
// when it is empty) and mixes the background loop in. A buffer is reported done as
// soon as no more than a lead of samples is still queued, so the keyer renders the
// next character while the last samples of this one play. The lead has to cover the
// callback period plus the longest the main thread may be busy elsewhere.
//
// The callback never waits, allocates or renders: it copies, mixes and, when a buffer
// is done, wakes the layer's own completion thread, which calls buffer_done.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "keyer/wave_out.h"

struct SDL_semaphore;
struct SDL_Thread;

class SdlWaveOut final : public WaveOut {
  public:
    static constexpr int sample_rate = 8000;
    static constexpr int default_lead_ms = 200;
    static constexpr int default_period_frames = 256;

    explicit SdlWaveOut(int lead_ms = default_lead_ms, int period_frames = default_period_frames);
    ~SdlWaveOut() override;
    SdlWaveOut(const SdlWaveOut&) = delete;
    SdlWaveOut& operator=(const SdlWaveOut&) = delete;

    // 0, or 6 ("no device driver present") when SDL has no audio driver or device,
    // 4 when the device is busy, 1 for any other refusal; last_error() keeps SDL's words.
    std::uint16_t open(std::function<void()> buffer_done) override;
    // Copies the samples; a buffer larger than the ring's free room is cut to fit.
    void write(const std::int16_t* samples, std::size_t count) override;
    // Lets what is queued play out (bounded by its own length), then closes.
    void close() override;
    std::string last_error() const override { return last_error_; }

    void play_loop(std::vector<std::int16_t> samples) override;
    void stop_loop() override;

    bool is_open() const { return device_ != 0; }
    // Samples the device has taken from the ring so far.
    std::uint64_t samples_played() const { return read_count_.load(std::memory_order_acquire); }
    // A buffer has been written and not yet reported done.
    bool holds_buffer() const { return buffer_end_.load(std::memory_order_acquire) != no_buffer; }
    // Samples written and not yet played.
    std::size_t samples_queued() const;

    // The callback's work on one period, exposed for tests: fills `out` from the ring,
    // mixes the loop and reports a finished buffer.
    void feed(std::int16_t* out, std::size_t frames);
    // Tests only: runs inside feed after the period was taken from the ring and before
    // the buffer out is judged, so that a test can land a write exactly there.
    void interleave_in_feed(std::function<void()> step) { in_feed_ = std::move(step); }

    // Ring size in samples: the slowest character plus the lead, with room to spare.
    static constexpr std::size_t ring_samples = std::size_t{1} << 17;

  private:
    struct Loop {
        std::vector<std::int16_t> samples;
        std::size_t pos = 0;
    };
    static void callback(void* self, std::uint8_t* stream, int len);
    static int completion_thread(void* self);
    void signal_done_if_within_lead(std::uint64_t read);
    void swap_loop(std::unique_ptr<Loop>& loop);

    const std::size_t lead_samples_;
    const int period_frames_;
    std::uint32_t device_ = 0;
    bool subsystem_up_ = false;
    std::string last_error_;
    std::function<void()> buffer_done_;

    std::vector<std::int16_t> ring_;
    std::atomic<std::uint64_t> write_count_{0};  // written by the main thread only
    std::atomic<std::uint64_t> read_count_{0};   // written by the callback only
    // Where the buffer now out ends in the stream (the write count just after it),
    // recorded when it is written; no_buffer once it has been reported done. The
    // buffer is judged by its own end, never by a write count read earlier, which
    // may belong to the buffer before it.
    static constexpr std::uint64_t no_buffer = ~std::uint64_t{0};
    std::atomic<std::uint64_t> buffer_end_{no_buffer};

    SDL_semaphore* done_sem_ = nullptr;
    SDL_Thread* notifier_ = nullptr;
    std::atomic<bool> stopping_{false};

    // Swapped only with the callback locked out; freed on the main thread.
    std::unique_ptr<Loop> loop_;
    std::function<void()> in_feed_;
};

// Adds b to a, held at the 16-bit limits.
inline std::int16_t mix_saturated(std::int16_t a, std::int16_t b) {
    const int s = int{a} + int{b};
    return static_cast<std::int16_t>(s > 32767 ? 32767 : (s < -32768 ? -32768 : s));
}
