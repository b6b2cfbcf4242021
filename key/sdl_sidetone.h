#pragma once
// The sidetone's own sound device: a small SDL output stream, apart from the keyer's,
// whose callback runs the key's engine (SidetoneEngine) period by period. Its period
// is short (32 samples, 4 ms) so that a close is heard within a few milliseconds; the
// keyer's device, with its 32 ms period and its lead of queued characters, could not
// do that. It is open only while keying is on.
//
// When no device can be opened the engine still runs, on a thread of this object's,
// in silence: the keying is decoded whatever the sound card does. With SDL's disk
// driver the stream goes to a file of its own beside the keyer's (the keyer's file
// name with ".sidetone" added), so that a test can read both.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "key/sidetone_engine.h"

namespace key {

class SdlSidetone {
  public:
    static constexpr int period_frames = 32;

    SdlSidetone() = default;
    ~SdlSidetone();
    SdlSidetone(const SdlSidetone&) = delete;
    SdlSidetone& operator=(const SdlSidetone&) = delete;

    SidetoneEngine& engine() { return engine_; }

    // Opens the stream; false when only the silent clock runs (error() says why).
    bool start();
    void stop();
    bool running() const { return device_ != 0 || clock_.joinable(); }
    bool audible() const { return device_ != 0; }
    const std::string& error() const { return error_; }

    // The steady clock as the engine's contacts are stamped with, in nanoseconds.
    static std::int64_t now_ns();

  private:
    static void callback(void* self, std::uint8_t* stream, int len);
    void silent_clock();

    SidetoneEngine engine_;
    std::uint32_t device_ = 0;
    bool audio_up_ = false;
    std::string error_;
    std::thread clock_;
    std::atomic<bool> stopping_{false};
};

}  // namespace key
