#pragma once
#include <cstdint>
#include <vector>

#include "engine/cell_span.h"
#include "engine/cone_parameters.h"
#include "engine/cone_setup.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// A source the propagation follows: its cell, its elevation [m] and its
// code (its azimuth with angle option 2).
struct cone_source {
    std::int32_t row = 0;
    std::int32_t col = 0;
    float z = 0;
    std::int32_t code = 0;
};

// What a band gives besides its rows: the largest value the header's zmax
// must take in, the fold (keep_larger) of the band's largest accumulator and
// of each of its rows' finish_result_row answers.
struct cone_band_summary {
    float largest = 0;
};

// Rows `rows` of the result compute_cones gives, from those rows of the DEM
// alone and the list of every source the whole propagation follows, for a
// process that holds only a band of a grid too large for one memory:
//   dem_rows  the DEM's rows rows.first .. rows.last, row i holding grid row
//             rows.first + i;
//   header    the whole grid's, as compute_cones takes it (left unchanged);
//   sources   every cell with a source code whose elevation is no nodata, in
//             the order of the rows and, within a row, of the columns; or
//             only those of them that band_reach says reach the band;
//   result    sized to the band's rows, which receive what compute_cones
//             puts into rows rows.first .. rows.last.
// Each source's window is sized and clipped as over the whole grid, then cut
// to the band; every cell of the band receives the contributions of the same
// sources in the same order as in compute_cones, through the fast engine's
// own walk, so the rows are the very same. On `threads` threads (the calling
// one among them), which take groups of target rows, each group's cells
// getting their contributions in the order of the list, so the bits do not
// depend on the count. Shows no progress. Throws std::bad_alloc.
cone_band_summary compute_cone_band(const value_grid& dem_rows, const grid_header& header,
                                    cell_span rows, const std::vector<cone_source>& sources,
                                    coded_grid& result, const cone_parameters& parameters,
                                    int threads = 1);

// Which sources compute_cone_band follows over a band: those whose cones can
// reach its rows over ground no lower than the band's lowest cell a cone may
// reach (lowest_cone_ground of its DEM rows), the very bound of its walk. A
// list of only those gives the band the same rows, for a process that should
// not hold every source.
class band_reach {
  public:
    band_reach(const grid_header& header, const cone_parameters& parameters);
    // The rows of the whole grid that source s can reach over ground no
    // lower than `lowest`; empty when none.
    cell_span rows_of(const cone_source& s, float lowest) const;

  private:
    grid_header header_;
    cone_setup setup_;
};

// The lowest cell of rows `rows` of dem_rows that a cone may reach: not
// nodata, below +infinity; +infinity when there is none.
float lowest_cone_ground(const value_grid& dem_rows, cell_span rows, double nodata);

// The whole grid's header once every band is done: zmin -1 and zmax from the
// largest of the bands' summaries, as compute_cones sets them.
void finish_banded_header(const cone_parameters& parameters,
                          const std::vector<cone_band_summary>& bands, grid_header& header);

}  // namespace velmora
