/*
 * Polls a serial port's modem lines through libserialport and reports changes to the sink. start()
 * opens the port and hands it to a thread running watch_lines, which ends when the stop flag is
 * set or a read fails. The port handle is shared with that thread, so stop() joins it before
 * closing the port. The sink is called on the reading thread, which cannot join itself, so stop()
 * belongs to another thread.
 */
#include "key/serial_key.h"

#include <libserialport.h>

#include <chrono>

namespace key {
namespace {

}  // namespace

int SerialKey::mask_of(ModemLine line) {
    switch (line) {
        case ModemLine::kDsr: return SP_SIG_DSR;
        case ModemLine::kDcd: return SP_SIG_DCD;
        case ModemLine::kCts: return SP_SIG_CTS;
        case ModemLine::kRi: return SP_SIG_RI;
    }
    // A value outside the enum gives an empty mask, which reads as a contact that stays open.
    return 0;
}

namespace {

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The library allocates the message, so it is copied before being handed back to be freed.
std::string last_error_text() {
    char* text = sp_last_error_message();
    std::string s = text ? text : "unknown error";
    sp_free_error_message(text);
    return s;
}

}  // namespace

SerialKey::~SerialKey() {
    stop();
}

bool SerialKey::start(const std::string& port, ModemLine dit, ModemLine dah, bool straight) {
    stop();
    error_.clear();
    if (port.empty()) {
        error_ = "no serial port is chosen";
        return false;
    }
    if (sp_get_port_by_name(port.c_str(), &port_) != SP_OK) {
        error_ = "there is no serial port " + port;
        port_ = nullptr;
        return false;
    }
    if (sp_open(port_, SP_MODE_READ) != SP_OK) {
        error_ = "the serial port " + port + " cannot be opened: " + last_error_text();
        // The port was found but not opened, so it is freed without a close; the null keeps stop()
        // from freeing it again.
        sp_free_port(port_);
        port_ = nullptr;
        return false;
    }
    // The key's common is wired to DTR or RTS: both are held on to feed it.
    sp_set_dtr(port_, SP_DTR_ON);
    sp_set_rts(port_, SP_RTS_ON);
    // An earlier stop() leaves the flag set, and the new thread would end at once if it were not
    // cleared first.
    stopping_.store(false);
    thread_ = std::thread([this, dit, dah, straight] {
        const auto read = [this]() {
            sp_signal signals{};
            return sp_get_signals(port_, &signals) == SP_OK ? static_cast<int>(signals) : -1;
        };
        watch_lines(read, sink_, dit, dah, straight, stopping_);
    });
    return true;
}

void SerialKey::watch_lines(const std::function<int()>& read, const Sink& sink, ModemLine dit,
                            ModemLine dah, bool straight, const std::atomic<bool>& stop) {
    const int dit_mask = mask_of(dit);
    // With a straight key the empty mask keeps the dah open, so no dah change is reported.
    const int dah_mask = straight ? 0 : mask_of(dah);
    bool dit_closed = false;
    bool dah_closed = false;
    const Contact dit_contact = straight ? Contact::kStraight : Contact::kDit;
    while (!stop.load(std::memory_order_acquire)) {
        const int signals = read();
        // Stamped before the sink runs, so time spent in a callback does not delay the stamp, and
        // two contacts changing in one pass share it.
        const std::int64_t at = now_ns();
        if (signals < 0) {
            if (sink.release) sink.release(at);
            if (sink.failed) sink.failed("the serial port stopped answering: " + last_error_text());
            return;
        }
        const bool d = (signals & dit_mask) != 0;
        const bool h = dah_mask != 0 && (signals & dah_mask) != 0;
        if (d != dit_closed && sink.contact) sink.contact(dit_contact, dit_closed = d, at);
        if (h != dah_closed && sink.contact) sink.contact(Contact::kDah, dah_closed = h, at);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (sink.release) sink.release(now_ns());
}

// A thread that ended on a failed read is still joinable, so running() stays true and the port
// stays open until this is called.
void SerialKey::stop() {
    if (thread_.joinable()) {
        stopping_.store(true, std::memory_order_release);
        thread_.join();
    }
    if (port_) {
        sp_close(port_);
        sp_free_port(port_);
        port_ = nullptr;
    }
}

}  // namespace key
