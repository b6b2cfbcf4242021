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
// is done, wakes the layer's own service thread, which calls buffer_done.
//
// An open SDL device wakes its thread every period even when paused, so once nothing
// has sounded for a while (ring empty, no buffer out, no loop) the service thread
// closes the device; the next buffer or loop opens it again, which may delay the
// first character of a text by the time an open takes, never a later one. The buffer
// or loop is in place before the device opens, so that the device's first period
// already plays it: started on an empty ring, the first period would be silence, a
// whole period (32 ms) before the first character. SDL's disk driver is closed when
// idle like any other (its file stops growing); since SDL starts the file afresh at
// each open, the layer keeps what the file held and puts it back in front when the
// device closes again, so that the file holds the whole stream whenever the device is
// closed.
//
// A device that goes away while open (unplugged, or the disk driver's file failing)
// is closed; until one can be opened again every buffer counts as played the moment
// it is written, so no text and no wait for the keyer hangs on it. The default device
// is tried again when SDL reports a new output device, and otherwise at most once a
// retry interval: at the next buffer, or on the layer's thread while a loop waits to
// play. A card held by another program for a while thus comes back by itself, and a
// failed open costs the main thread at most one try per interval.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "keyer/wave_out.h"

struct SDL_semaphore;
struct SDL_Thread;
union SDL_Event;

class SdlWaveOut final : public WaveOut {
  public:
    static constexpr int sample_rate = 8000;
    static constexpr int default_lead_ms = 200;
    static constexpr int default_period_frames = 256;
    static constexpr int default_idle_close_ms = 1500;
    static constexpr int default_retry_ms = 1000;

    explicit SdlWaveOut(int lead_ms = default_lead_ms, int period_frames = default_period_frames,
                        int idle_close_ms = default_idle_close_ms, int retry_ms = default_retry_ms);
    ~SdlWaveOut() override;
    SdlWaveOut(const SdlWaveOut&) = delete;
    SdlWaveOut& operator=(const SdlWaveOut&) = delete;

    // 0, or 6 ("no device driver present") when SDL has no audio driver or device,
    // 4 when the device is busy, 1 for any other refusal; last_error() keeps SDL's words.
    std::uint16_t open(std::function<void()> buffer_done) override;
    // Told, on the layer's own thread (or on the writer's, when a write finds the
    // default device gone or opens it again), when the device is lost (false) and when
    // one could be opened again (true). Set before open.
    void on_device_change(std::function<void(bool present)> changed) {
        device_change_ = std::move(changed);
    }
    // Copies the samples; a buffer larger than the ring's free room is cut to fit.
    void write(const std::int16_t* samples, std::size_t count) override;
    // Lets what is queued play out (bounded by its own length), then closes.
    void close() override;
    std::string last_error() const override { return last_error_; }

    void play_loop(std::vector<std::int16_t> samples) override;
    void stop_loop() override;

    // Open, from open() to close(), whether or not the device itself is running now.
    bool is_open() const { return subsystem_up_; }
    // The SDL device is open and playing (it is closed while idle and while lost).
    bool device_running() const { return device_id() != 0; }
    // SDL's id of the device now open, 0 while closed.
    std::uint32_t device_id() const { return device_id_.load(std::memory_order_acquire); }
    // The device went away and none could be opened since.
    bool device_lost() const { return lost_.load(std::memory_order_acquire); }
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
    // Tests only: runs inside write after the device was looked at and before the
    // samples are queued, so that a test can lose the device exactly there.
    void interleave_in_write(std::function<void()> step) { in_write_ = std::move(step); }
    // Tests only: the clock a lost device's retry interval is counted on (the steady
    // clock unless set), so that a test can say exactly when the interval has passed.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    void use_retry_clock(Clock now) { retry_clock_ = std::move(now); }

    // Ring size in samples: the slowest character plus the lead, with room to spare.
    static constexpr std::size_t ring_samples = std::size_t{1} << 17;

  private:
    struct Loop {
        std::vector<std::int16_t> samples;
        std::size_t pos = 0;
    };
    static void callback(void* self, std::uint8_t* stream, int len);
    static int service_thread(void* self);
    static int watch_events(void* self, SDL_Event* event);
    void serve();
    void signal_done_if_within_lead(std::uint64_t read);
    void report_done_now();
    void report_done(std::uint64_t end);
    void swap_loop(std::unique_ptr<Loop>& loop);
    // With device_mutex_ held: opens SDL's default device, or closes it.
    std::uint16_t open_device();
    void close_device();
    // With device_mutex_ held: opens the device for a buffer or a loop unless it runs
    // already; a lost one only once its retry is due. False when there is no device
    // to play on.
    bool ensure_device();
    void mark_lost();
    std::chrono::steady_clock::time_point retry_now() const;
    // The disk driver's file around a reopen: kept before SDL empties it, put back in
    // front once the device closes. With device_mutex_ held.
    void keep_disk_file();
    void restore_disk_file();
    void put_in_ring(const std::int16_t* samples, std::size_t count);
    bool idle() const;

    const std::size_t lead_samples_;
    const int period_frames_;
    const int idle_close_ms_;
    const std::chrono::milliseconds retry_;
    // Opening, closing and the device handle belong to whoever holds this: the writer
    // (write, loops, close: the main thread, or the band's mixing thread when the band
    // is in the sound path) or the service thread (idle close, loss, return). The
    // device callback never takes it.
    std::mutex device_mutex_;
    // SDL's device, 0 while closed; changed only under device_mutex_, read also by
    // the event watch and the service thread.
    std::atomic<std::uint32_t> device_id_{0};
    bool disk_ = false;  // SDL's disk driver, whose file is kept across a reopen
    // Under device_mutex_: the disk file the device last wrote, and what it held
    // before the device was opened on it again.
    std::string disk_path_;
    std::string disk_before_;
    bool subsystem_up_ = false;
    std::string last_error_;
    std::function<void()> buffer_done_;
    std::function<void(bool)> device_change_;
    std::atomic<bool> lost_{false};
    // When a lost device may be tried again; under device_mutex_.
    std::chrono::steady_clock::time_point next_retry_{};
    Clock retry_clock_;
    // Work for the service thread, set by the callback or the event watch.
    std::atomic<int> dones_{0};
    std::atomic<bool> removed_{false};
    std::atomic<bool> added_{false};

    std::vector<std::int16_t> ring_;
    // How far the stream has been written into the ring, and taken out of it. The
    // write count is moved by write() alone, on the one thread that writes (the main
    // thread, or the band's mixing thread), and by open() and close(). The read count
    // is moved by the callback while the device runs; while no callback can run it
    // is set to the write count by the holder of device_mutex_ (close_device(), and
    // write() finding no device), which drops what the ring held, and by open() and
    // close(). Both are read anywhere.
    std::atomic<std::uint64_t> write_count_{0};
    std::atomic<std::uint64_t> read_count_{0};
    // When the device last played something, or was opened (steady clock, ms): the
    // idle close counts from here, not from the last time the service thread woke.
    std::atomic<std::int64_t> last_sound_ms_{0};
    // Where the buffer now out ends in the stream (the write count just after it),
    // recorded when it is written; no_buffer once it has been reported done. The
    // buffer is judged by its own end, never by a write count read earlier, which
    // may belong to the buffer before it.
    static constexpr std::uint64_t no_buffer = ~std::uint64_t{0};
    std::atomic<std::uint64_t> buffer_end_{no_buffer};

    SDL_semaphore* wake_ = nullptr;
    SDL_Thread* service_ = nullptr;
    std::atomic<bool> stopping_{false};

    // Swapped only with the callback locked out; freed on the main thread.
    std::unique_ptr<Loop> loop_;
    std::function<void()> in_feed_;
    std::function<void()> in_write_;
};

// Adds b to a, held at the 16-bit limits.
inline std::int16_t mix_saturated(std::int16_t a, std::int16_t b) {
    const int s = int{a} + int{b};
    return static_cast<std::int16_t>(s > 32767 ? 32767 : (s < -32768 ? -32768 : s));
}
