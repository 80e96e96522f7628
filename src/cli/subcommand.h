#pragma once
#include <CLI/CLI.hpp>
#include <functional>
#include <string>

#include "cli/terminal_platform.h"
#include "commands/program_state.h"
#include "engine/engine_options.h"
#include "grids/grid_write_options.h"
#include "platform/command_status.h"

namespace velmora::cli {

// Options that several subcommands share. Each subcommand adds the ones it
// honours, so its --help lists exactly those.
struct common_options {
    bool quiet = false;
    std::string progress;  // "lines": one line per progress step, for a driving program
    int threads = 0;       // 0: all cores
    std::string engine = "fast";
    bool line_of_sight = false;  // --line-of-sight
    double sight_tolerance = 0;  // --los-tolerance [m], when given
    bool sight_tolerance_given = false;
    grid_write_options grid_options;  // --cog, --surfer-blanks
};

// What the chosen subcommand leaves to be run once the command line is
// parsed: it queues the dialog answers taken from its arguments on the
// terminal platform, runs the program's command over the shared state and
// answers how the command ended.
using job = std::function<command_status(program_state&, terminal_platform&)>;

struct invocation {
    common_options options;
    job run;  // set by the callback of the subcommand that was given
};

// Adds one subcommand (its arguments, options and help) to the app. Its
// callback fills invocation.run. One such function per command_<name>.cpp,
// listed in subcommand_table.cpp.
using subcommand_adder = void (*)(CLI::App& app, invocation& call);

// --quiet and --progress=lines, which every subcommand takes.
void add_quiet_option(CLI::App& sub, common_options& options);
// --threads N and --engine fast|reference, for the subcommands that propagate cones.
void add_engine_options(CLI::App& sub, common_options& options);
engine_options engine_of(const common_options& options);
// --cog, for the subcommands that write grids; with surfer_blanks also
// --surfer-blanks.
void add_grid_output_options(CLI::App& sub, common_options& options, bool surfer_blanks);
// --line-of-sight [--los-tolerance METRES], for the subcommands that propagate cones.
void add_sight_options(CLI::App& sub, common_options& options);
// Ticks the window's "Line of sight" box of the opened project when asked
// for, and sets its tolerance when one was given.
void apply_sight_options(const common_options& options, program_state& state);

}  // namespace velmora::cli
