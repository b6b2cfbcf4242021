#include "app/program/close_on_signal.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

// Written by the handler, read by the main thread. A signal handler may do almost
// nothing safely; writing one byte to a socket is among the few things it may.
int signal_fds[2] = {-1, -1};

extern "C" void on_close_signal(int) {
    const int saved_errno = errno;
    const char byte = 1;
    // Non-blocking: with the socket full, the main thread has a close pending anyway.
    [[maybe_unused]] const ssize_t n = ::write(signal_fds[0], &byte, 1);
    errno = saved_errno;
}

}  // namespace

void close_on_signals(QObject* parent, std::function<void()> close) {
    if (signal_fds[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signal_fds) != 0) {
        std::perror("dashwren: no socket for the close signals");
        return;
    }
    auto* notifier = new QSocketNotifier(signal_fds[1], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [close = std::move(close)] {
        char bytes[16];
        while (::read(signal_fds[1], bytes, sizeof bytes) > 0) {
        }
        close();
    });
    struct sigaction action = {};
    action.sa_handler = on_close_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}
