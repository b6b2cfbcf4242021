#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The sound device as the keyer needs it: signed 16-bit mono at 8000 samples/s,
// one buffer at a time. The device reports the end of each buffer on its own
// thread through buffer_done; the owner posts that to the main thread.
class WaveOut {
public:
    virtual ~WaveOut() = default;
    // Returns 0, or a multimedia error code that wave_error_text knows.
    virtual std::uint16_t open(std::function<void()> buffer_done) = 0;
    // Hands one buffer to the device; buffer_done follows once it has (nearly) played.
    virtual void write(const std::int16_t* samples, std::size_t count) = 0;
    virtual void close() = 0;
    // The device layer's own words for the last failure, for the warning box.
    virtual std::string last_error() const { return {}; }

    // A background sound looped beside the keyer (radio conditions), 8000 samples/s
    // mono. Replaces any loop that is playing; an empty loop is silence.
    virtual void play_loop(std::vector<std::int16_t> samples) = 0;
    virtual void stop_loop() = 0;
};
