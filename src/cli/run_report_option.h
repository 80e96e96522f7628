#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "cli/subcommand.h"

namespace velmora::cli {

// run --report FILE: the report of the run, written after its result.
std::shared_ptr<std::string> add_report_option(CLI::App& sub);

// An empty name (no report asked) or one ending in .html or .pdf; any other
// is refused with a message before the run starts.
bool report_name_accepted(const std::string& report, terminal_platform& ui);

// The seconds since it was made, for the report's run time.
class run_clock {
  public:
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

command_status report_after_run(program_state& state, terminal_platform& ui,
                                const std::string& report, const common_options& options,
                                double seconds);

}  // namespace velmora::cli
