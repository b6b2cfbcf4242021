#pragma once
// The main thread's Qt event loop as the keyer's event pump. Tasks posted from any
// thread run on the main thread in the order posted; tasks still queued when the
// pump goes away are dropped, so nothing runs against a keyer that no longer exists.
#include <QObject>
#include <QTimer>

#include "keyer/event_pump.h"

class QtEventPump final : public EventPump {
  public:
    QtEventPump();
    // Handles what is pending, or waits for the next event, but never longer than a
    // short while: a wait loop that checks its own condition stays responsive.
    void process_events() override;
    void post(std::function<void()> task) override;

  private:
    QObject context_;
    QTimer wake_;
};
