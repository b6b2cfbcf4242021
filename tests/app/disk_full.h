#pragma once
// A full disk for a test: while one of these lives, every write of the process that
// would put a byte into a file fails with EFBIG (the file size limit at 0), as
// writes fail on a disk with no room left.
#include <sys/resource.h>

#include <csignal>

class DiskFull {
  public:
    DiskFull() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~DiskFull() { space_again(); }
    DiskFull(const DiskFull&) = delete;
    DiskFull& operator=(const DiskFull&) = delete;
    void space_again() {
        if (!full_) return;
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
        full_ = false;
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
    bool full_ = true;
};
