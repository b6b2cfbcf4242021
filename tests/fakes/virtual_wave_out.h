#pragma once
// A sound device for tests: keeps every buffer it is given and reports it done either
// at once, inside write (as a real device would from its own thread), or when the test
// calls complete_one().
#include <cstdint>
#include <functional>
#include <vector>

#include "keyer/wave_out.h"

class VirtualWaveOut final : public WaveOut {
public:
    // The code open() returns; 0 opens the device.
    std::uint16_t open_result = 0;
    // True: each buffer is reported done inside write.
    bool auto_complete = true;

    std::uint16_t open(std::function<void()> buffer_done) override {
        ++opens;
        if (open_result != 0) return open_result;
        buffer_done_ = std::move(buffer_done);
        is_open = true;
        return 0;
    }
    void write(const std::int16_t* samples, std::size_t count) override {
        buffers.emplace_back(samples, samples + count);
        if (pending > 0) ++writes_while_busy;
        ++pending;
        if (auto_complete) complete_one();
    }
    void close() override {
        is_open = false;
        ++closes;
    }
    // Reports the oldest buffer done; false when none is with the device.
    bool complete_one() {
        if (pending == 0 || !buffer_done_) return false;
        --pending;
        buffer_done_();
        return true;
    }
    void play_loop(std::vector<std::int16_t> samples) override { loops.push_back(std::move(samples)); }
    void stop_loop() override { ++loop_stops; }

    // Every buffer written, in order.
    std::vector<std::vector<std::int16_t>> buffers;
    // Buffers handed over and not yet reported done.
    int pending = 0;
    // Writes that came while another buffer was still with the device (the keyer
    // must never do that).
    int writes_while_busy = 0;
    int opens = 0;
    int closes = 0;
    bool is_open = false;
    std::vector<std::vector<std::int16_t>> loops;
    int loop_stops = 0;

    // All buffers joined, as a listener would hear them.
    std::vector<std::int16_t> stream() const {
        std::vector<std::int16_t> all;
        for (const auto& b : buffers) all.insert(all.end(), b.begin(), b.end());
        return all;
    }

private:
    std::function<void()> buffer_done_;
};
