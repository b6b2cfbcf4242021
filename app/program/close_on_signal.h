#pragma once
// The desktop ends a program by a signal: SIGTERM when the session logs out or the
// system shuts down, SIGHUP when its terminal goes, SIGINT for Ctrl+C. Each of them
// is turned into a call of `close` on the main thread, from the event loop, so that
// the program can save what the operator changed and end in good order.
#include <functional>

class QObject;

// Installs the handlers once; `close` runs for each signal that arrives. The
// notifier that delivers them is a child of `parent`.
void close_on_signals(QObject* parent, std::function<void()> close);
