#pragma once
// A key wired to a serial port's modem status lines (the classic way: dit on DSR or
// DCD, dah on CTS, a straight key on one of them), read on a thread of its own. The
// lines are looked at every millisecond and a change is stamped when it is seen, so
// the time between two changes is right to a millisecond whatever the window does.
//
// A port that cannot be opened, or that goes away (an adapter pulled out mid-element),
// is reported once through `failed` on the reading thread, after every contact has
// been let go; the thread then ends.
#include <atomic>
#include <functional>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "key/key_event.h"
#include "key/key_settings.h"

struct sp_port;

namespace key {

class SerialKey {
  public:
    // Told of each contact's change, and of every contact let go (`release`), with the
    // steady-clock time in nanoseconds.
    struct Sink {
        std::function<void(Contact, bool closed, std::int64_t at_ns)> contact;
        std::function<void(std::int64_t at_ns)> release;
        std::function<void(const std::string& why)> failed;
    };

    explicit SerialKey(Sink sink) : sink_(std::move(sink)) {}
    ~SerialKey();
    SerialKey(const SerialKey&) = delete;
    SerialKey& operator=(const SerialKey&) = delete;

    // Opens `port` and starts reading; false with error() when it cannot be opened.
    bool start(const std::string& port, ModemLine dit, ModemLine dah, bool straight);
    void stop();
    bool running() const { return thread_.joinable(); }
    const std::string& error() const { return error_; }

    // The port's reading loop over `read` (the lines as a mask of mask_of(), or -1
    // when the port is gone) until `stop`; exposed so that a test can drive it.
    static void watch_lines(const std::function<int()>& read, const Sink& sink, ModemLine dit,
                            ModemLine dah, bool straight, const std::atomic<bool>& stop);
    static int mask_of(ModemLine line);

  private:

    Sink sink_;
    sp_port* port_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::string error_;
};

}  // namespace key
