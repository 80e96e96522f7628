#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// One flag per cell, row-major over the header's rows and columns: which
// cells the source grid gives as sources (0 ... 360).
using source_cells = std::vector<bool>;

// From prepared source codes, before the border of the source areas is
// taken, so that the inner cells of an area count as sources too.
source_cells source_cells_of(const code_grid& codes, std::int32_t rows, std::int32_t cols);

// Where a result's reached cells lie. A result cell is reached when it holds
// a value (not -1, not NODATA, not the Surfer blank).
struct reach_survey {
    std::int64_t reached = 0;         // sources included
    std::int64_t source_cells = 0;    // reached cells that are sources
    std::int64_t beyond_sources = 0;  // reached cells that are no source
    // Reached cells beyond the sources on the outermost rows and columns:
    // there the runout may go on past the DEM.
    std::int64_t on_frame = 0;
};

// Of a result in memory (codes or values) or as read (values); sources may
// be empty (no source grid known: every reached cell is beyond the sources).
reach_survey survey_reach(const coded_grid& result, const grid_header& header,
                          const source_cells& sources);
reach_survey survey_reach(const value_grid& result, const grid_header& header,
                          const source_cells& sources);

// Of a cone envelope over the DEM it was made on (the highest cone surface,
// or the DEM where that is higher): a cell is reached where a cone passes
// above the ground.
reach_survey survey_envelope(const value_grid& envelope, const value_grid& dem,
                             const grid_header& header, const source_cells& sources);

// Of passage frequencies [blocks a year]: a cell is reached where some
// block arrives (a frequency above 0).
reach_survey survey_passages(const value_grid& frequencies, const grid_header& header,
                             const source_cells& sources);

// The warnings a survey of the result result_name calls for, each led by
// that name: the reach on the DEM's frame, and no reach beyond the sources
// (when some cell is reached at all).
std::vector<std::string> reach_warnings(const reach_survey& survey, const std::string& result_name);

// DEM cells whose ground (empty cells aside, empty_dem_cells.h) lies below
// floor, the lowest elevation the cones are followed down to: below it a
// runout is not followed on, and a source there casts no cone.
std::int64_t ground_below(const value_grid& dem, const grid_header& header, double floor);

// The warning of a DEM with cells below the floor, led by the DEM's name;
// empty when there is none.
std::string ground_below_warning(std::int64_t cells, double floor, const std::string& dem_name);

// Source cells on the outermost rows and columns, which the border of the
// source areas leaves out.
std::int64_t sources_on_frame(const code_grid& codes, std::int32_t rows, std::int32_t cols);

// The warning of a run that keeps the border cells of the sources when
// sources on the frame were left out; empty when none was.
std::string frame_sources_warning(std::int64_t dropped);

}  // namespace velmora
