#pragma once
#include <optional>
#include <string>
#include <vector>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "maps/hillshade.h"
#include "maps/map_quantity.h"
#include "project/project_parameters.h"
#include "tools/hazard_matrix.h"

namespace velmora {

// A grid in memory and its header.
struct header_and_values {
    grid_header header;
    value_grid values;
};

// What a map shows, in memory: the result, and beneath it the DEM's
// hillshade and the source cells when given.
struct map_inputs {
    header_and_values result;
    map_quantity quantity = map_quantity::value;
    std::optional<header_and_values> dem;      // shaded beneath the result
    std::optional<header_and_values> sources;  // cells with 0 ... 360 are sources
    std::string title;
    std::vector<std::string> caption;  // lines under the map
    // The parameters the result's records say it was made with (a run's
    // result with its records only).
    std::optional<project_parameters> made_with;
    std::optional<hazard_matrix> matrix;  // of a class grid, from its records
    // What may mislead beyond what the cells show (a stale result, a DEM
    // without a coordinate system), each led by a file name.
    std::vector<std::string> warnings;
};

// How it is drawn.
struct map_style {
    std::string ramp = "viridis";
    std::vector<double> breaks;  // classes when not empty
    int width = 0;  // of the page in pixels (PDF and SVG at 144 an inch); 0 fits the grid
    sun_position sun;
};

inline constexpr int min_map_width = 400;
inline constexpr int max_map_width = 20000;

}  // namespace velmora
