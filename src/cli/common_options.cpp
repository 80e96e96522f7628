/*
 * Registers the options that subcommands share and turns their parsed values into settings for the
 * commands. The add functions bind options to fields of the caller's common_options, which must
 * therefore outlive the parsing. engine_of and apply_sight_options read those fields, so they
 * belong after it.
 */
#include "cli/subcommand.h"
#include "project/field_reactions.h"

namespace velmora::cli {

void add_quiet_option(CLI::App& sub, common_options& options) {
    CLI::Option* quiet = sub.add_flag("-q,--quiet", options.quiet, "Show no progress line");
    // Giving --quiet together with --progress is a usage error, as is any value but "lines".
    sub.add_option("--progress", options.progress,
                   "lines: each progress step as a line of its own on the error stream "
                   "(percentage, tab, status text), for a program that drives this one")
        ->check(CLI::IsMember({"lines"}))
        ->excludes(quiet);
}

void add_engine_options(CLI::App& sub, common_options& options) {
    sub.add_option("--threads", options.threads, "Threads of the cone propagation (0: all cores)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    sub.add_option("--engine", options.engine, "Cone propagation: fast or reference")
        ->check(CLI::IsMember({"fast", "reference"}))
        ->capture_default_str();
}

// Any text but "reference" selects the fast engine; the IsMember check of --engine keeps other
// spellings from getting this far.
engine_options engine_of(const common_options& options) {
    engine_options engine;
    engine.engine = options.engine == "reference" ? engine_options::kind::reference
                                                  : engine_options::kind::fast;
    engine.threads = options.threads;
    return engine;
}

void add_grid_output_options(CLI::App& sub, common_options& options, bool surfer_blanks) {
    sub.add_flag("--cog", options.grid_options.cloud_optimised,
                 "Write .tif/.tiff outputs as cloud-optimised GeoTIFF (GDAL's COG driver)");
    // Without surfer_blanks the flag is not registered, so the parser does not know it for that
    // subcommand.
    if (surfer_blanks)
        sub.add_flag("--surfer-blanks", options.grid_options.surfer_blanks,
                     "Write unreached cells of Surfer outputs as 1.70141e38, the blank Surfer "
                     "and GDAL skip (default -1)");
}

void add_sight_options(CLI::App& sub, common_options& options) {
    CLI::Option* sight = sub.add_flag(
        "--line-of-sight", options.line_of_sight,
        "Count a cell for a source only when the ground between them stays below their sight line");
    // A function rather than a plain binding, to record that the option was given: --los-tolerance
    // 0 replaces the project's tolerance with 0, while leaving it out keeps the project's.
    sub.add_option_function<double>(
           "--los-tolerance",
           [&options](double metres) {
               options.sight_tolerance = metres;
               options.sight_tolerance_given = true;
           },
           "Ground may rise this many metres above the sight line (default 0, or the project's)")
        ->check(CLI::NonNegativeNumber)
        ->needs(sight);
}

// Call it after the project is opened, as it changes the opened parameters. Without
// --line-of-sight the project's own setting stands. The tolerance is assigned last, so the click's
// reaction cannot replace it.
void apply_sight_options(const common_options& options, program_state& state) {
    if (!options.line_of_sight) return;
    line_of_sight_clicked(state.fields, state.parameters, 1);
    if (options.sight_tolerance_given)
        state.parameters.line_of_sight_tolerance = options.sight_tolerance;
}

}  // namespace velmora::cli
