#include "keyer/sdl_wave_out.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

SdlWaveOut::SdlWaveOut(int lead_ms, int period_frames)
    : lead_samples_(static_cast<std::size_t>(std::max(0, lead_ms)) * sample_rate / 1000),
      period_frames_(std::clamp(period_frames, 16, 8192)),
      ring_(ring_samples, 0) {}

SdlWaveOut::~SdlWaveOut() {
    close();
}

std::uint16_t SdlWaveOut::open(std::function<void()> buffer_done) {
    if (device_ != 0) return 0;
    last_error_.clear();
    // SDL would otherwise take over SIGINT and SIGTERM and turn them into quit events
    // that nobody here reads, so the program could no longer be stopped from outside.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        last_error_ = SDL_GetError();
        return 6;
    }
    subsystem_up_ = true;

    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(period_frames_);
    want.callback = &SdlWaveOut::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our stream for the hardware, so what any driver
    // receives (the disk driver's file included) is this stream sample for sample.
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        last_error_ = SDL_GetError();
        const int devices = SDL_GetNumAudioDevices(0);
        std::string lower = last_error_;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_up_ = false;
        if (devices == 0) return 6;
        if (lower.find("busy") != std::string::npos) return 4;
        return 1;
    }

    buffer_done_ = std::move(buffer_done);
    write_count_.store(0);
    read_count_.store(0);
    buffer_end_.store(no_buffer);
    stopping_.store(false);
    done_sem_ = SDL_CreateSemaphore(0);
    notifier_ = done_sem_ ? SDL_CreateThread(&SdlWaveOut::completion_thread, "dw-keyer-done", this)
                          : nullptr;
    if (!notifier_) {
        last_error_ = SDL_GetError();
        SDL_CloseAudioDevice(dev);
        if (done_sem_) SDL_DestroySemaphore(done_sem_);
        done_sem_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_up_ = false;
        return 7;
    }
    device_ = dev;
    SDL_PauseAudioDevice(device_, 0);
    return 0;
}

void SdlWaveOut::write(const std::int16_t* samples, std::size_t count) {
    const std::uint64_t w = write_count_.load(std::memory_order_relaxed);
    const std::uint64_t r = read_count_.load(std::memory_order_acquire);
    const std::size_t room = ring_samples - static_cast<std::size_t>(w - r);
    count = std::min(count, room);
    const std::size_t at = static_cast<std::size_t>(w % ring_samples);
    const std::size_t first = std::min(count, ring_samples - at);
    std::memcpy(ring_.data() + at, samples, first * sizeof(std::int16_t));
    std::memcpy(ring_.data(), samples + first, (count - first) * sizeof(std::int16_t));
    write_count_.store(w + count, std::memory_order_release);
    buffer_end_.store(w + count, std::memory_order_release);
    // A buffer shorter than the lead is done as soon as it is queued.
    signal_done_if_within_lead(read_count_.load(std::memory_order_acquire));
}

void SdlWaveOut::signal_done_if_within_lead(std::uint64_t read) {
    std::uint64_t end = buffer_end_.load(std::memory_order_acquire);
    if (end == no_buffer || end - std::min(end, read) > lead_samples_) return;
    // Exactly one report per buffer, whether the writer or the callback gets here
    // first. Ends only grow, so a newer buffer written meanwhile makes this fail.
    if (!buffer_end_.compare_exchange_strong(end, no_buffer, std::memory_order_acq_rel)) return;
    if (done_sem_) SDL_SemPost(done_sem_);
}

void SdlWaveOut::feed(std::int16_t* out, std::size_t frames) {
    const std::uint64_t r = read_count_.load(std::memory_order_relaxed);
    const std::uint64_t w = write_count_.load(std::memory_order_acquire);
    const std::size_t n = std::min<std::size_t>(frames, static_cast<std::size_t>(w - r));
    const std::size_t at = static_cast<std::size_t>(r % ring_samples);
    const std::size_t first = std::min(n, ring_samples - at);
    std::memcpy(out, ring_.data() + at, first * sizeof(std::int16_t));
    std::memcpy(out + first, ring_.data(), (n - first) * sizeof(std::int16_t));
    std::fill(out + n, out + frames, std::int16_t{0});
    read_count_.store(r + n, std::memory_order_release);

    if (loop_ && !loop_->samples.empty()) {
        Loop& l = *loop_;
        for (std::size_t i = 0; i < frames; ++i) {
            out[i] = mix_saturated(out[i], l.samples[l.pos]);
            if (++l.pos == l.samples.size()) l.pos = 0;
        }
    }
    if (in_feed_) in_feed_();
    signal_done_if_within_lead(r + n);
}

void SdlWaveOut::callback(void* self, std::uint8_t* stream, int len) {
    static_cast<SdlWaveOut*>(self)->feed(reinterpret_cast<std::int16_t*>(stream),
                                         static_cast<std::size_t>(len) / sizeof(std::int16_t));
}

int SdlWaveOut::completion_thread(void* self) {
    auto* me = static_cast<SdlWaveOut*>(self);
    for (;;) {
        SDL_SemWait(me->done_sem_);
        if (me->stopping_.load(std::memory_order_acquire)) return 0;
        if (me->buffer_done_) me->buffer_done_();
    }
}

std::size_t SdlWaveOut::samples_queued() const {
    return static_cast<std::size_t>(write_count_.load(std::memory_order_acquire) -
                                    read_count_.load(std::memory_order_acquire));
}

void SdlWaveOut::close() {
    if (device_ != 0) {
        // Let the tail of the last character play rather than cut it off, but never
        // wait longer than what is queued should take.
        const auto queued_ms = static_cast<long>(samples_queued() * 1000 / sample_rate);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(queued_ms + 250);
        while (samples_queued() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (notifier_) {
        stopping_.store(true, std::memory_order_release);
        SDL_SemPost(done_sem_);
        SDL_WaitThread(notifier_, nullptr);
        notifier_ = nullptr;
    }
    if (done_sem_) {
        SDL_DestroySemaphore(done_sem_);
        done_sem_ = nullptr;
    }
    if (subsystem_up_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_up_ = false;
    }
    buffer_done_ = nullptr;
    buffer_end_.store(no_buffer);
    // A later open starts from an empty ring.
    write_count_.store(0);
    read_count_.store(0);
}

void SdlWaveOut::swap_loop(std::unique_ptr<Loop>& loop) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
    loop_.swap(loop);
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
    // `loop` now holds the old one, freed by the caller outside the lock.
}

void SdlWaveOut::play_loop(std::vector<std::int16_t> samples) {
    auto next = std::make_unique<Loop>();
    next->samples = std::move(samples);
    swap_loop(next);
}

void SdlWaveOut::stop_loop() {
    std::unique_ptr<Loop> none;
    swap_loop(none);
}
