#pragma once
// File permissions that hold for the test's own thread even when the tests run as
// root: a root thread gives up, until the end of the scope, the capabilities that
// let it read and write anywhere.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

class PermissionsApply {
  public:
    PermissionsApply() {
        if (::geteuid() != 0) {
            ok_ = true;
            return;
        }
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ok_ = ::syscall(SYS_capset, &header_, reduced) == 0;
        dropped_ = ok_;
    }
    ~PermissionsApply() { restore(); }
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

    // False when permissions cannot be made to hold here.
    bool ok() const { return ok_; }
    void restore() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
        dropped_ = false;
    }

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
    bool dropped_ = false;
};

// A folder nothing can be written into, until make_writable or the end of the scope.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(std::string path) : path_(std::move(path)) {
        ::chmod(path_.c_str(), 0555);
    }
    ~ReadOnlyFolder() { make_writable(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok() const { return apply_.ok(); }
    void make_writable() {
        apply_.restore();
        ::chmod(path_.c_str(), 0755);
    }

  private:
    std::string path_;
    PermissionsApply apply_;
};
