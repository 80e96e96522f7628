#pragma once
#include <optional>
#include <string>

#include "platform/command_status.h"
#include "platform/platform.h"
#include "project/project_parameters.h"

namespace velmora {

// How the run that made the result went, when the report follows it.
struct run_record {
    std::string engine;  // "fast" or "reference"
    int threads = 0;     // as asked; 0 all cores
    double seconds = 0;  // of the whole run, reading and writing included
};

struct report_request {
    project_parameters project;
    std::optional<run_record> run;  // nullopt: a report of an existing result
    std::string output;             // .html (self-contained) or .pdf
    std::string hazard;  // a class grid (velmora-cli hazard) whose section follows; empty none
};

// The report of a project's result: its parameters, its input files (name,
// size in cells, cell size, coordinate system, SHA-256), the run, the map,
// the result's statistics with a histogram, and the method's caveats. The
// grids are read through the grid readers; every refusal is a message on
// ui naming the file and the problem, and leaves no file written.
command_status make_report(platform& ui, const report_request& request);

}  // namespace velmora
