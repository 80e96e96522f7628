#pragma once
#include <string>
#include <vector>

#include "commands/program_state.h"
#include "platform/outcome.h"
#include "platform/progress_sink.h"
#include "tools/reach_validation.h"

namespace velmora {

// What to compare the project's reach with.
struct validation_request {
    std::string observed;        // a grid (cells > 0 observed) or vector data (polygons, points)
    std::string area;            // the study area, a grid (cells > 0) or polygons; empty: the DEM's
    std::string layer;           // the layer of vector events to read; empty: the file's only one
    std::string area_layer;      // the same for the study area
    std::vector<double> slopes;  // cone slopes [degrees], increasing, the first above 0
};

struct validation_outcome {
    validation_summary summary;
    bool points = false;  // the events were mapped blocks
    std::string note;     // how the events were placed, when that needs saying
    std::string counts;   // vector events: features read, used, dropped (feature_count_text)
};

// Cone slopes that cannot be validated (none, the first not above 0, the
// last above 90) are refused with a message; nothing to say otherwise.
outcome validation_slopes_refusal(const validation_request& request);

// Computes the project's reach-angle map from the first slope up (its
// sources, border and direction options; the parameters validated from the
// window's fields) and compares the reach at every slope with the mapped
// events over the study area (only cells with an elevation count), into
// result. Refusals name the file and the problem: unsound slopes
// (validation_slopes_refusal), no observed cell in the study area, an empty
// layer, a file of several layers with none named, no feature on the DEM,
// lines, unknown coordinate systems, grids of another area, a DEM without
// valid cells. Vector features dropped (invalid or outside the DEM) are
// counted in result.counts and said in a warning box on the way. Nothing is
// written, shown or thrown but work_stopped; after a success the display is
// to be ended once the messages are seen.
outcome validate_project(program_state& state, const validation_request& request,
                         validation_outcome& result, progress_sink& progress);

}  // namespace velmora
