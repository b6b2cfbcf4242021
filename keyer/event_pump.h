#pragma once
#include <functional>

// The main thread as the keyer sees it. Completions from the audio thread are
// posted here, and a handler that waits for the keyer keeps the events flowing
// so that those completions (and timer ticks) still run during the wait.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Handles the events that are pending now, waiting briefly for one if none is.
    virtual void process_events() = 0;
    // Thread-safe: runs task later on the main thread, in the order posted.
    virtual void post(std::function<void()> task) = 0;
};
