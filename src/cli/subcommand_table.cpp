/*
 * Gathers the adders of the subcommands into one fixed table, through which the app can register
 * them without naming each one. The adders are declared here and defined in their own command
 * files, so a declared name that the table uses but nobody defines fails at link time.
 */
#include "cli/subcommand_table.h"

namespace velmora::cli {

// A new subcommand is one file command_<name>.cpp defining its adder, and
// one line here.
void add_run_subcommand(CLI::App& app, invocation& call);
void add_border_subcommand(CLI::App& app, invocation& call);
void add_cliff_subcommand(CLI::App& app, invocation& call);
void add_convert_subcommand(CLI::App& app, invocation& call);
void add_cutoff_subcommand(CLI::App& app, invocation& call);
void add_render_subcommand(CLI::App& app, invocation& call);
void add_envelope_subcommand(CLI::App& app, invocation& call);
void add_angles_subcommand(CLI::App& app, invocation& call);
void add_probability_subcommand(CLI::App& app, invocation& call);
void add_map_subcommand(CLI::App& app, invocation& call);
void add_report_subcommand(CLI::App& app, invocation& call);
void add_release_subcommand(CLI::App& app, invocation& call);
void add_validate_subcommand(CLI::App& app, invocation& call);
void add_frequency_subcommand(CLI::App& app, invocation& call);
void add_hazard_subcommand(CLI::App& app, invocation& call);

// The array is static, so the returned span stays valid after the call. A declaration above adds
// nothing by itself: the adder must also stand in this array, and its place there sets its place
// in the sequence.
std::span<const subcommand_adder> subcommand_table() {
    static constexpr subcommand_adder table[] = {
        add_run_subcommand,      add_border_subcommand,    add_cliff_subcommand,
        add_convert_subcommand,  add_cutoff_subcommand,    add_render_subcommand,
        add_envelope_subcommand, add_angles_subcommand,    add_probability_subcommand,
        add_map_subcommand,      add_report_subcommand,    add_release_subcommand,
        add_validate_subcommand, add_frequency_subcommand, add_hazard_subcommand,
    };
    return table;
}

}  // namespace velmora::cli
