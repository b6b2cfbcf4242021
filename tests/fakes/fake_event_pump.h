#pragma once
// The main thread's event queue for tests: post() queues, process_events() runs what
// is queued. When nothing is queued, process_events() lets the idle hook act (for
// example complete a buffer a manual virtual device still holds), so that a wait
// such as stop_sending's cannot hang a test; without a hook it waits a little for a
// post from another thread (a real device's completion).
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <atomic>
#include <mutex>

#include "keyer/event_pump.h"

class FakeEventPump final : public EventPump {
public:
    void post(std::function<void()> task) override {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
        ++posted;
        arrived_.notify_all();
    }
    void process_events() override {
        ++pumps;
        if (pending() == 0) {
            if (when_idle) {
                when_idle();
            } else {
                std::unique_lock<std::mutex> lock(mutex_);
                arrived_.wait_for(lock, std::chrono::milliseconds(20), [this] { return !tasks_.empty(); });
            }
        }
        run_queued();
    }
    // Runs tasks until none is left, including those that running them posts.
    int run_all() {
        int ran = 0;
        while (pending() > 0) ran += run_queued();
        return ran;
    }
    std::size_t pending() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return tasks_.size();
    }
    // Called by process_events() when nothing is queued.
    std::function<void()> when_idle;
    std::atomic<int> posted{0};
    int pumps = 0;

private:
    // Runs the tasks queued now; later posts wait for the next call.
    int run_queued() {
        std::deque<std::function<void()>> now;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            now.swap(tasks_);
        }
        for (auto& t : now) t();
        return static_cast<int>(now.size());
    }
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    std::condition_variable arrived_;
};
