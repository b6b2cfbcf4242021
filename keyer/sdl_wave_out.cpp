#include "keyer/sdl_wave_out.h"

#include <SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The file SDL's disk driver writes to, as SDL picks it.
std::string disk_file() {
    const char* path = std::getenv("SDL_DISKAUDIOFILE");
    return path && *path ? path : "sdlaudio.raw";
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

SdlWaveOut::SdlWaveOut(int lead_ms, int period_frames, int idle_close_ms, int retry_ms)
    : lead_samples_(static_cast<std::size_t>(std::max(0, lead_ms)) * sample_rate / 1000),
      period_frames_(std::clamp(period_frames, 16, 8192)),
      idle_close_ms_(std::max(1, idle_close_ms)),
      retry_(std::max(1, retry_ms)),
      ring_(ring_samples, 0) {}

SdlWaveOut::~SdlWaveOut() {
    close();
}

std::uint16_t SdlWaveOut::open(std::function<void()> buffer_done) {
    if (subsystem_up_) return 0;
    last_error_.clear();
    // SDL would otherwise take over SIGINT and SIGTERM and turn them into quit events
    // that nobody here reads, so the program could no longer be stopped from outside.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The events subsystem carries the device-lost and device-added reports.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        last_error_ = SDL_GetError();
        return 6;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    disk_ = driver && std::strcmp(driver, "disk") == 0;
    {
        // A new stream: the first open starts the file afresh, as SDL does.
        std::lock_guard lock(device_mutex_);
        disk_path_.clear();
        disk_before_.clear();
    }

    write_count_.store(0);
    read_count_.store(0);
    buffer_end_.store(no_buffer);
    dones_.store(0);
    removed_.store(false);
    added_.store(false);
    lost_.store(false);
    {
        std::lock_guard lock(device_mutex_);
        if (const std::uint16_t code = open_device(); code != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
            return code;
        }
    }
    buffer_done_ = std::move(buffer_done);
    stopping_.store(false);
    wake_ = SDL_CreateSemaphore(0);
    service_ = wake_ ? SDL_CreateThread(&SdlWaveOut::service_thread, "dw-sound", this) : nullptr;
    if (!service_) {
        last_error_ = SDL_GetError();
        {
            std::lock_guard lock(device_mutex_);
            close_device();
        }
        if (wake_) SDL_DestroySemaphore(wake_);
        wake_ = nullptr;
        buffer_done_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
        return 7;
    }
    subsystem_up_ = true;
    // Nobody reads SDL's event queue: the reports of the devices found at start-up
    // are dropped, and later ones are seen by the watch as they are raised.
    SDL_FlushEvents(SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);
    SDL_AddEventWatch(&SdlWaveOut::watch_events, this);
    return 0;
}

std::uint16_t SdlWaveOut::open_device() {
    SDL_AudioSpec want{};
    want.freq = sample_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = static_cast<Uint16>(period_frames_);
    want.callback = &SdlWaveOut::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    keep_disk_file();
    // No changes allowed: SDL converts our stream for the hardware, so what any driver
    // receives (the disk driver's file included) is this stream sample for sample.
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        disk_before_.clear();
        last_error_ = SDL_GetError();
        const int devices = SDL_GetNumAudioDevices(0);
        std::string lower = last_error_;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (devices == 0) return 6;
        if (lower.find("busy") != std::string::npos) return 4;
        return 1;
    }
    last_sound_ms_.store(now_ms(), std::memory_order_relaxed);
    device_id_.store(dev, std::memory_order_release);
    SDL_PauseAudioDevice(dev, 0);
    return 0;
}

void SdlWaveOut::close_device() {
    // The id goes only once SDL has closed the device (the disk driver's file flushed
    // and closed with it), so that "not running" means nothing more is written.
    const std::uint32_t dev = device_id_.load(std::memory_order_acquire);
    if (dev == 0) return;
    SDL_CloseAudioDevice(dev);
    restore_disk_file();
    device_id_.store(0, std::memory_order_release);
    // Whatever the ring still held (a device lost mid-text) will not play; with the
    // callback gone it is dropped, and the next buffer starts a fresh stream.
    read_count_.store(write_count_.load(std::memory_order_acquire), std::memory_order_release);
}

void SdlWaveOut::keep_disk_file() {
    disk_before_.clear();
    if (!disk_) return;
    const std::string path = disk_file();
    // Only the file this stream wrote before, and only a file: a device such as
    // /dev/full or /dev/null is no record to keep.
    if (path == disk_path_ && is_regular_file(path)) {
        std::ifstream in(path, std::ios::binary);
        disk_before_.assign(std::istreambuf_iterator<char>(in), {});
    }
    disk_path_ = path;
}

void SdlWaveOut::restore_disk_file() {
    if (disk_before_.empty()) return;
    std::string since;
    {
        std::ifstream in(disk_path_, std::ios::binary);
        since.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream out(disk_path_, std::ios::binary | std::ios::trunc);
    out << disk_before_ << since;
    disk_before_.clear();
}

std::chrono::steady_clock::time_point SdlWaveOut::retry_now() const {
    return retry_clock_ ? retry_clock_() : std::chrono::steady_clock::now();
}

bool SdlWaveOut::ensure_device() {
    if (!subsystem_up_) return false;  // the ring alone, worked by hand in tests
    const bool lost = lost_.load(std::memory_order_acquire);
    // A lost device that is still open waits for the service thread to close it.
    if (device_running()) return !lost;
    if (lost && retry_now() < next_retry_) return false;
    if (open_device() == 0) {
        // The service thread sleeps without a time limit while no device runs; it has
        // to look in again to close this one once it is idle.
        if (wake_) SDL_SemPost(wake_);
        if (lost) {
            lost_.store(false, std::memory_order_release);
            if (device_change_) device_change_(true);
        }
        return true;
    }
    // The default device went away while we were idle, or is still away.
    mark_lost();
    return false;
}

void SdlWaveOut::mark_lost() {
    next_retry_ = retry_now() + retry_;
    if (lost_.exchange(true, std::memory_order_acq_rel)) return;
    if (device_change_) device_change_(false);
}

void SdlWaveOut::write(const std::int16_t* samples, std::size_t count) {
    std::lock_guard lock(device_mutex_);
    const bool running = device_running();
    if (subsystem_up_ && running && lost_.load(std::memory_order_acquire)) {
        // Lost and about to be closed: the buffer counts as played at once.
        buffer_end_.store(write_count_.load(std::memory_order_relaxed), std::memory_order_release);
        report_done_now();
        return;
    }
    if (in_write_) in_write_();
    // The samples go in before a closed device is opened, so that its first period
    // plays them rather than a period of silence ahead of them.
    put_in_ring(samples, count);
    if (subsystem_up_ && !running && !ensure_device()) {
        // No device to play on: nothing of it will sound, and it counts as played at
        // once. No callback runs, so the ring can be emptied from here.
        read_count_.store(write_count_.load(std::memory_order_relaxed), std::memory_order_release);
        report_done_now();
        return;
    }
    // A buffer shorter than the lead is done as soon as it is queued.
    signal_done_if_within_lead(read_count_.load(std::memory_order_acquire));
}

void SdlWaveOut::put_in_ring(const std::int16_t* samples, std::size_t count) {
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
}

void SdlWaveOut::signal_done_if_within_lead(std::uint64_t read) {
    const std::uint64_t end = buffer_end_.load(std::memory_order_acquire);
    if (end == no_buffer || end - std::min(end, read) > lead_samples_) return;
    report_done(end);
}

void SdlWaveOut::report_done_now() {
    const std::uint64_t end = buffer_end_.load(std::memory_order_acquire);
    if (end != no_buffer) report_done(end);
}

void SdlWaveOut::report_done(std::uint64_t end) {
    // Exactly one report per buffer, whoever gets here first (the writer, the
    // callback, the loss). Ends only grow, so a newer buffer written meanwhile makes
    // this fail: it is judged by its own end.
    if (!buffer_end_.compare_exchange_strong(end, no_buffer, std::memory_order_acq_rel)) return;
    dones_.fetch_add(1, std::memory_order_acq_rel);
    if (wake_) SDL_SemPost(wake_);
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
    if (n > 0 || (loop_ && !loop_->samples.empty()))
        last_sound_ms_.store(now_ms(), std::memory_order_relaxed);
    if (in_feed_) in_feed_();
    signal_done_if_within_lead(r + n);
}

void SdlWaveOut::callback(void* self, std::uint8_t* stream, int len) {
    static_cast<SdlWaveOut*>(self)->feed(reinterpret_cast<std::int16_t*>(stream),
                                         static_cast<std::size_t>(len) / sizeof(std::int16_t));
}

int SdlWaveOut::watch_events(void* self, SDL_Event* event) {
    // Runs on whichever thread reports the change (SDL's audio or hot-plug thread):
    // it only notes the change for the service thread.
    auto* me = static_cast<SdlWaveOut*>(self);
    const SDL_AudioDeviceEvent& e = event->adevice;
    if (event->type == SDL_AUDIODEVICEREMOVED && e.iscapture == 0 &&
        e.which == me->device_id_.load(std::memory_order_acquire) && e.which != 0) {
        me->lost_.store(true, std::memory_order_release);
        me->removed_.store(true, std::memory_order_release);
        // The buffer out will not be played: the keyer may go on at once.
        me->report_done_now();
        SDL_SemPost(me->wake_);
    } else if (event->type == SDL_AUDIODEVICEADDED && e.iscapture == 0) {
        me->added_.store(true, std::memory_order_release);
        SDL_SemPost(me->wake_);
    }
    return 1;
}

int SdlWaveOut::service_thread(void* self) {
    static_cast<SdlWaveOut*>(self)->serve();
    return 0;
}

bool SdlWaveOut::idle() const {
    return write_count_.load(std::memory_order_acquire) ==
               read_count_.load(std::memory_order_acquire) &&
           buffer_end_.load(std::memory_order_acquire) == no_buffer &&
           (!loop_ || loop_->samples.empty());
}

void SdlWaveOut::serve() {
    for (;;) {
        // While a device runs the thread looks in now and then to close it once idle,
        // and while a loop waits for a lost device it tries that again now and then;
        // otherwise it sleeps until there is work.
        Uint32 look_in_ms = 0;
        {
            std::lock_guard lock(device_mutex_);
            if (device_running()) {
                // Counted from the last sound: a wake for anything else (a buffer done,
                // a report of another device) must not put the close off.
                const std::int64_t left =
                    last_sound_ms_.load(std::memory_order_relaxed) + idle_close_ms_ - now_ms();
                look_in_ms = static_cast<Uint32>(std::clamp<std::int64_t>(left, 1, idle_close_ms_));
            } else if (lost_.load(std::memory_order_acquire) && loop_ && !loop_->samples.empty())
                look_in_ms = static_cast<Uint32>(retry_.count());
        }
        const bool timed_out = look_in_ms > 0
                                   ? SDL_SemWaitTimeout(wake_, look_in_ms) == SDL_MUTEX_TIMEDOUT
                                   : (SDL_SemWait(wake_), false);
        if (stopping_.load(std::memory_order_acquire)) return;
        for (int n = dones_.exchange(0, std::memory_order_acq_rel); n > 0; --n)
            if (buffer_done_) buffer_done_();
        const bool removed = removed_.exchange(false, std::memory_order_acq_rel);
        const bool added = added_.exchange(false, std::memory_order_acq_rel);
        if (removed) {
            if (device_change_) device_change_(false);
            std::lock_guard lock(device_mutex_);
            close_device();
            next_retry_ = retry_now() + retry_;
            // A buffer written just as the device went will not be played either.
            report_done_now();
        }
        if (added) {
            bool back = false;
            {
                std::lock_guard lock(device_mutex_);
                if (lost_.load(std::memory_order_acquire) && open_device() == 0) {
                    lost_.store(false, std::memory_order_release);
                    back = true;
                }
            }
            if (back && device_change_) device_change_(true);
        }
        // Nobody reads SDL's queue; the reports the watch has seen are dropped from it.
        if (removed || added) SDL_FlushEvents(SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);
        // Reports that come more often than the idle time must not keep a silent
        // device open: its time is looked at whether or not the wait ran out.
        const bool silent_long_enough =
            device_running() &&
            now_ms() - last_sound_ms_.load(std::memory_order_relaxed) >= idle_close_ms_;
        if (timed_out || silent_long_enough) {
            std::lock_guard lock(device_mutex_);
            // Looked at again under the lock: a write may have come in meanwhile.
            if (lost_.load(std::memory_order_acquire)) {
                if (loop_ && !loop_->samples.empty()) ensure_device();
            } else if (idle() && now_ms() - last_sound_ms_.load(std::memory_order_relaxed) >=
                                     idle_close_ms_) {
                close_device();
            }
        }
    }
}

std::size_t SdlWaveOut::samples_queued() const {
    return static_cast<std::size_t>(write_count_.load(std::memory_order_acquire) -
                                    read_count_.load(std::memory_order_acquire));
}

void SdlWaveOut::close() {
    if (!subsystem_up_) return;
    // Let the tail of the last character play rather than cut it off, but never
    // wait longer than what is queued should take.
    if (device_running()) {
        const auto queued_ms = static_cast<long>(samples_queued() * 1000 / sample_rate);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(queued_ms + 250);
        while (samples_queued() > 0 && device_running() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    SDL_DelEventWatch(&SdlWaveOut::watch_events, this);
    stopping_.store(true, std::memory_order_release);
    SDL_SemPost(wake_);
    SDL_WaitThread(service_, nullptr);
    service_ = nullptr;
    {
        std::lock_guard lock(device_mutex_);
        close_device();
    }
    SDL_DestroySemaphore(wake_);
    wake_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    subsystem_up_ = false;
    buffer_done_ = nullptr;
    buffer_end_.store(no_buffer);
    lost_.store(false);
    // A later open starts from an empty ring.
    write_count_.store(0);
    read_count_.store(0);
}

void SdlWaveOut::swap_loop(std::unique_ptr<Loop>& loop) {
    std::lock_guard lock(device_mutex_);
    const std::uint32_t dev = device_id();
    if (dev != 0) SDL_LockAudioDevice(dev);
    loop_.swap(loop);
    if (dev != 0) SDL_UnlockAudioDevice(dev);
    // A loop needs the device running; stopping one does not. A closed one is opened
    // only now, so that its first period already holds the loop.
    if (dev == 0 && loop_ && !loop_->samples.empty() && !ensure_device() && wake_) {
        // No device for it now: the service thread, which may be sleeping without a
        // time limit, has to know that a loop waits, to try the device again.
        SDL_SemPost(wake_);
    }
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
