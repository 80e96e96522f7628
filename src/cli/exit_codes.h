#pragma once
#include "platform/command_status.h"

namespace velmora::cli {

inline constexpr int exit_done = 0;
inline constexpr int exit_failed = 1;  // ended early by a message, or output not written
inline constexpr int exit_usage = 2;

constexpr int exit_code_of(command_status status) {
    return status == command_status::done ? exit_done : exit_failed;
}

}  // namespace velmora::cli
