/*
 * Drives the engine's render() from one of two sources: SDL's audio callback, or a thread that
 * keeps the same pace when no device opens. start() tries the device first and falls back to the
 * thread; stop() ends whichever is running, and the destructor calls it so that neither outlives
 * the engine. Both pass now_ns() along, so the engine sees one clock either way.
 */
#include "key/sdl_sidetone.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstring>

namespace key {

SdlSidetone::~SdlSidetone() {
    stop();
}

std::int64_t SdlSidetone::now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SdlSidetone::callback(void* self, std::uint8_t* stream, int len) {
    // SDL gives len in bytes, and the engine wants samples: 64 bytes are 32 mono samples.
    static_cast<SdlSidetone*>(self)->engine_.render(
        reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / sizeof(std::int16_t),
        now_ns());
}

bool SdlSidetone::start() {
    if (running()) return audible();
    error_.clear();
    // Keeps SDL from taking over the program's interrupt and terminate signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
    } else {
        audio_up_ = true;
        SDL_AudioSpec want{};
        want.freq = sample_rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = period_frames;
        want.callback = &SdlSidetone::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // The disk driver writes every device to the one file it is told; the
        // sidetone's goes to a file of its own.
        const char* driver = SDL_GetCurrentAudioDriver();
        const bool disk = driver && std::strcmp(driver, "disk") == 0;
        std::string saved;
        if (disk) {
            const char* file = SDL_getenv("SDL_DISKAUDIOFILE");
            saved = file ? file : "";
            const std::string own = (saved.empty() ? std::string("sdlaudio.raw") : saved) + ".sidetone";
            SDL_setenv("SDL_DISKAUDIOFILE", own.c_str(), 1);
        }
        // Allowing no changes (the last 0) makes SDL convert for the hardware, so the callback
        // gets the format asked for. The variable set above is put back right after, as it holds
        // for the whole process.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (disk) SDL_setenv("SDL_DISKAUDIOFILE", saved.empty() ? "sdlaudio.raw" : saved.c_str(), 1);
        if (device_ != 0) {
            // SDL opens a device paused; no callback runs until this.
            SDL_PauseAudioDevice(device_, 0);
            return true;
        }
        error_ = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_up_ = false;
    }
    // An earlier stop() may have left this true, which would end the new thread at once.
    stopping_.store(false);
    clock_ = std::thread([this] { silent_clock(); });
    return false;
}

void SdlSidetone::silent_clock() {
    std::array<std::int16_t, period_frames> scratch{};
    auto next = std::chrono::steady_clock::now();
    const auto period = std::chrono::microseconds(1'000'000 * period_frames / sample_rate);
    while (!stopping_.load(std::memory_order_acquire)) {
        engine_.render(scratch.data(), scratch.size(), now_ns());
        // Counted from the previous deadline, not from the present, so the time spent rendering
        // doesn't add up to drift.
        next += period;
        std::this_thread::sleep_until(next);
    }
}

void SdlSidetone::stop() {
    if (device_ != 0) {
        // Closed before the subsystem is shut down; no callback runs once this returns.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (audio_up_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_up_ = false;
    }
    if (clock_.joinable()) {
        stopping_.store(true, std::memory_order_release);
        clock_.join();
    }
}

}  // namespace key
