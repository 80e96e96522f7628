#include "cli/subcommand_table.h"

namespace velmora::cli {

// A new subcommand is one file command_<name>.cpp defining its adder, and
// one line here.
void add_run_subcommand(CLI::App& app, invocation& call);

std::span<const subcommand_adder> subcommand_table() {
    static constexpr subcommand_adder table[] = {
        add_run_subcommand,
    };
    return table;
}

}  // namespace velmora::cli
