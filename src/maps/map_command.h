#pragma once
#include <optional>
#include <string>
#include <vector>

#include "maps/map_inputs.h"
#include "platform/command_status.h"
#include "platform/platform.h"
#include "project/project_parameters.h"

namespace velmora {

// What the map and the report say of a DEM without a coordinate system.
inline constexpr const char* unknown_system_text =
    "coordinate system unknown: cells taken as metres";

// The files a map is drawn from.
struct map_request {
    std::string result;
    std::string dem;      // empty: none
    std::string sources;  // empty: none
    std::string output;
    std::optional<map_quantity> quantity;  // nullopt: guessed from the result's values
    std::string title;                     // empty: the result's file name
    std::vector<std::string> caption;
    map_style style;
    // The project whose result this is (take_project): the result's records
    // of how it was made are compared with it.
    std::optional<project_parameters> project;
    // The window's fields differed from the saved project file when it ran:
    // the caption says so rather than name the file alone.
    bool project_unsaved = false;
};

// A run's project: its output as the result, its DEM and sources (where the
// request names none), the quantity of its output type and its parameters
// as the caption.
void take_project(map_request& request, const project_parameters& project);

// The caption lines of a run: the cone slope, the direction limit, the
// output type, the source cells used, the DEM and the sources.
// unsaved: the project's fields differ from its saved file.
std::vector<std::string> run_caption(const project_parameters& project, bool unsaved = false);

// Reads the request's grids (through the grid readers, messages on ui) and
// the result's records of how it was made: a run's records give the
// caption its parameters, and where they no longer match the request's
// project, or the DEM has no coordinate system, the inputs carry warnings.
std::optional<map_inputs> load_map_inputs(platform& ui, const map_request& request);

// Reads the grids, draws the map and writes it to request.output (a PNG
// with its world file). Every refusal is a message on ui naming the file
// and the problem, and leaves no file written.
command_status make_map(platform& ui, const map_request& request);

}  // namespace velmora
