#pragma once
// A sound device under the band that the test clocks by hand: step() gives back the
// block the device holds and waits until the band's thread has handed over the next.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "keyer/wave_out.h"

class StepDevice final : public WaveOut {
  public:
    std::uint16_t open(std::function<void()> done) override {
        done_ = std::move(done);
        return 0;
    }
    void write(const std::int16_t* samples, std::size_t count) override {
        std::lock_guard lock(mutex_);
        stream_.insert(stream_.end(), samples, samples + count);
        ++written_;
        arrived_.notify_all();
    }
    void close() override {}
    void play_loop(std::vector<std::int16_t>) override {}
    void stop_loop() override {}

    // Waits (up to two seconds) until `n` blocks have been handed over.
    bool wait_for(std::size_t n) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, std::chrono::seconds(2), [&] { return written_ >= n; });
    }
    // The block with the device has played: the band mixes and hands over the next.
    bool step() {
        std::size_t before;
        {
            std::lock_guard lock(mutex_);
            before = written_;
        }
        done_();
        return wait_for(before + 1);
    }
    std::vector<std::int16_t> stream() const {
        std::lock_guard lock(mutex_);
        return stream_;
    }

  private:
    std::function<void()> done_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::size_t written_ = 0;
    std::vector<std::int16_t> stream_;
};
