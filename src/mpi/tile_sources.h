#pragma once
#include <string>
#include <vector>

#include "engine/cell_span.h"
#include "engine/fast/compute_cone_band.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "grids/grid_window_reading.h"
#include "grids/text_row_index.h"
#include "platform/platform.h"
#include "project/project_parameters.h"

namespace velmora::mpi {

// How a process reads its rows of the run's grids: through the text grids'
// row indexes (null for a raster, or to scan from the file's start), each
// window's bytes parsed on `threads` threads.
struct run_reading {
    const text_row_index* dem = nullptr;
    const text_row_index* sources = nullptr;
    int threads = 1;
    window_reading dem_window() const { return {dem, threads}; }
    window_reading source_window() const { return {sources, threads}; }
};

// The sources of rows `rows` as the one-process run prepares them: the
// source grid's values turned into codes (fill value 1, the azimuth with
// angle option 2), thinned to the border cells of the source areas when
// use_all_values is 0 (over the rows and the row on either side, which the
// border rule looks at), and kept where the DEM's elevation is no nodata (the
// source grid's nodata, as the propagation takes it). Appends them to
// `sources` in the order of the rows and columns; `dem_rows` keeps the DEM's
// rows. False when a grid or a value was refused (the message shown).
// `whole` is the source grid's header (read_run_headers). Throws
// std::bad_alloc.
[[nodiscard]] bool read_tile_sources(platform& ui, const project_parameters& parameters,
                                     const grid_header& whole, cell_span rows, value_grid& dem_rows,
                                     std::vector<cone_source>& sources, const run_reading& how);

// The two grids' headers as a run reads them, without their data: false
// when either is refused or they do not cover the same area (message shown).
// `source_header` is the header of the result: the source grid's, as source
// preparation leaves it.
[[nodiscard]] bool read_run_headers(platform& ui, const project_parameters& parameters,
                                    grid_header& source_header);

}  // namespace velmora::mpi
