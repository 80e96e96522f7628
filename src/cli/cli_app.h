#pragma once
#include <ostream>

namespace velmora::cli {

struct terminal {
    bool is_terminal = false;  // the error stream is a terminal: show a progress line
    int width = 0;             // its columns, 0 when unknown
};

// The whole batch tool: parses the command line, runs the chosen subcommand
// over a terminal platform writing to err, and answers the exit status: 0
// the job done, 1 ended early by a message or output not written, 2 wrong
// usage (with a usage text on err). Only --help and --version write to out.
int run_cli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
            terminal where);

}  // namespace velmora::cli
