/*
 * Turns three signals into a flag that a long job polls. The constructor clears the flag, installs
 * one handler and keeps the former ones, which the destructor puts back. The flag belongs to the
 * whole process, so a second object made while one lives would wipe out its request.
 */
#include "app/cli/stop_on_signals.h"

#include <csignal>
#include <iterator>
#include <ostream>

namespace {

volatile std::sig_atomic_t stop_signal = 0;

extern "C" void on_stop_signal(int signal) {
    stop_signal = signal;
}

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

struct StopOnSignals::Saved {
    struct sigaction before[std::size(kSignals)] = {};
};

StopOnSignals::StopOnSignals() : saved_(std::make_unique<Saved>()) {
    stop_signal = 0;
    struct sigaction action = {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &saved_->before[i]);
}

StopOnSignals::~StopOnSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &saved_->before[i], nullptr);
}

int StopOnSignals::signal() {
    return stop_signal;
}

int StopOnSignals::stopped(std::ostream& err, const std::string& output) {
    const int s = stop_signal;
    err << "dashwren: Stopped by "
        << (s == SIGINT ? "SIGINT" : s == SIGTERM ? "SIGTERM" : "SIGHUP") << "; \"" << output
        << "\" was not written.\n";
    // SIGINT is 2, which gives 130.
    return 128 + s;
}
