#include "cli/subcommand.h"

namespace velmora::cli {

void add_quiet_option(CLI::App& sub, common_options& options) {
    CLI::Option* quiet = sub.add_flag("-q,--quiet", options.quiet, "Show no progress line");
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

engine_options engine_of(const common_options& options) {
    engine_options engine;
    engine.engine = options.engine == "reference" ? engine_options::kind::reference
                                                  : engine_options::kind::fast;
    engine.threads = options.threads;
    return engine;
}

}  // namespace velmora::cli
