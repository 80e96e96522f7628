#pragma once
#include <functional>
#include <string>

#include "engine/engine_options.h"
#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "grids/grid_reprojection.h"
#include "grids/grid_write_options.h"
#include "project/project_parameters.h"
#include "project/window_fields.h"
#include "tools/reach_survey.h"

namespace velmora {

// The grids and parameters the main window's commands share. The window (or
// the batch tool) owns one and hands it to each command.
struct program_state {
    project_parameters parameters;
    window_fields fields;  // the main window's project fields
    // The fields as the project was last opened, saved or emptied: fields
    // that differ from these are changes not yet saved.
    window_fields saved_fields;

    grid_header dem_header;
    value_grid dem_values;
    grid_header source_header;
    coded_grid source_grid;
    grid_header result_header;
    coded_grid result_grid;
    // Of the last run, found before the border of the source areas was
    // taken: which cells the source grid gives as sources, and how many
    // source cells on the frame the border left out.
    source_cells run_sources;
    std::int64_t frame_sources_dropped = 0;
    // The warning of DEM cells below the lowest ground the cones are
    // followed down to; empty when there is none.
    std::string ground_below_floor;

    engine_options engine;
    // Tools > "Cut off file" leaves NODATA cells empty (off: every value
    // below the threshold is replaced, NODATA cells included).
    bool cutoff_keeps_nodata = false;
    // How grid outputs are written: cloud-optimised GeoTIFFs, Surfer blanks
    // for unreached cells (both off: the files as they always were).
    grid_write_options grid_options;
    // Tools > "Change format file" reprojects the grid it writes (no
    // target: the grid as it is). For a grid in degrees without a target the
    // window's prompt, when set, is asked for one.
    reprojection_request reprojection;
    std::function<reprojection_request(const grid_header&)> ask_reprojection;
};

}  // namespace velmora
