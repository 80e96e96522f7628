#pragma once
#include <span>

#include "cli/subcommand.h"

namespace velmora::cli {

// Every subcommand of the batch tool, in the order --help lists them.
std::span<const subcommand_adder> subcommand_table();

}  // namespace velmora::cli
