#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While alive, file permissions bind this thread even when it runs as root:
// the superuser's rights to read and write any file (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH) are taken out of the effective set and put back when
// the guard goes. Tests of unreadable and unwritable files use it so that
// they run, instead of being skipped, on a machine where tests run as root.
class permission_guard {
  public:
    permission_guard() {
        if (geteuid() != 0) {
            binding_ = true;  // permissions bind an ordinary user anyway
            return;
        }
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
        binding_ = dropped_;
    }
    ~permission_guard() {
        if (dropped_) syscall(SYS_capset, &header_, saved_);
    }
    permission_guard(const permission_guard&) = delete;
    permission_guard& operator=(const permission_guard&) = delete;

    // False when the rights could not be dropped: the test should be skipped.
    bool binding() const { return binding_; }

  private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
    bool binding_ = false;
};
