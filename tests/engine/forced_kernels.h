#pragma once
#include <cstdlib>

namespace velmora::testing {

// Sets VELMORA_KERNELS (the instruction set of the fast engine's kernels)
// while it lives.
class forced_kernels {
  public:
    explicit forced_kernels(const char* name) { setenv("VELMORA_KERNELS", name, 1); }
    ~forced_kernels() { unsetenv("VELMORA_KERNELS"); }
    forced_kernels(const forced_kernels&) = delete;
    forced_kernels& operator=(const forced_kernels&) = delete;
};

}  // namespace velmora::testing
