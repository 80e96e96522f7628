#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

namespace velmora {

// Which DEM cells are release areas: ground at least min_slope and at most
// max_slope steep [degrees], optionally falling towards a sector of
// azimuths, in 8-connected areas of at least min_cells cells.
struct release_options {
    double min_slope = 0;
    double max_slope = 90;
    bool by_aspect = false;
    double aspect = 0;      // azimuth the sector is centred on [degrees clockwise from north]
    double half_width = 0;  // half the sector's opening [degrees]
    std::int32_t min_cells = 1;
};

// What is wrong with the options, in words for a message; nothing when they
// are sound: slopes within 0–90, not crossed; an aspect within 0–360 and a
// half-width within 0–180; at least one cell.
std::optional<std::string> release_options_problem(const release_options& o);

// The code of a cell that is no release area.
inline constexpr std::int32_t no_release_code = -9999;

// A source point grid of the DEM's lattice: on a release cell its downslope
// azimuth in whole degrees (0..359, so that a run can take the direction of
// each source from it), no_release_code elsewhere. Slopes are Horn's
// (horn_slope.h). Sets the header's zmin and zmax to the smallest and
// largest code. Shows "Slope Nb line: r / nrows" after each row. Throws
// std::bad_alloc.
void find_release_areas(const value_grid& dem, grid_header& header, const release_options& o,
                        code_grid& codes, progress_sink& progress);

// The warning for the release grid file_name when find_release_areas found
// no release cell (its header's zmax is no_release_code): a run over it
// reaches nothing. Empty when some cell is a release cell.
std::string no_release_warning(const grid_header& header, const std::string& file_name);

// Gives no_release_code to every 8-connected area of cells with other codes
// that has fewer than min_cells cells.
void drop_small_areas(code_grid& codes, std::int32_t rows, std::int32_t cols,
                      std::int32_t min_cells);

}  // namespace velmora
