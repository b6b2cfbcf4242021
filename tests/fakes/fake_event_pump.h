#pragma once
// The main thread's event queue for tests: post() queues, process_events() runs what
// is queued. When nothing is queued, process_events() lets the idle hook act (for
// example complete a buffer a manual virtual device still holds), so that a wait
// such as stop_sending's cannot hang a test.
#include <deque>
#include <functional>
#include <mutex>

#include "keyer/event_pump.h"

class FakeEventPump final : public EventPump {
public:
    void post(std::function<void()> task) override {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
        ++posted;
    }
    void process_events() override {
        ++pumps;
        if (pending() == 0 && when_idle) when_idle();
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
    int posted = 0;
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
};
