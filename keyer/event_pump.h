#pragma once

// Lets a handler that waits for the keyer keep the main thread's events flowing,
// so that the keyer's completions (and timer ticks) still run during the wait.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Handles the events that are pending now, waiting briefly for one if none is.
    virtual void process_events() = 0;
};
