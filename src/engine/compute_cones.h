#pragma once
#include "engine/cone_parameters.h"
#include "engine/engine_options.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

namespace velmora {

// Propagates the cone of every source over the DEM and fills the result grid.
//   dem      elevations [m], at least nrows x ncols cells of the header;
//   header   the source grid's header after preparation: ncols, nrows, dx,
//            dy, zmin (the floor lies 0.1 m below it) and nodata (empty DEM
//            cells) are read; on return zmin is -1 and zmax the largest
//            result value, nothing else changes;
//   sources  prepared codes (0..360 a source, an azimuth with angle option 2);
//   result   codes (reach, count; ready true) or values (the other modes;
//            ready false), nrows x ncols, -1 where unreached (the
//            envelope holds the DEM there when it is above 0);
//   parameters  method, value_method, cone_angle, angle_option,
//            direction_angle, range_direction, speed_factor, mean_block_mass.
// Progress: "Nb line: r / nrows" after each source row, "" at 0, then "Nb
// line: r / nrows" after each result row. The display is not ended.
// Throws std::bad_alloc when the work grids cannot be allocated.
void compute_cones(const value_grid& dem, grid_header& header, const coded_grid& sources,
                   coded_grid& result, const cone_parameters& parameters, progress_sink& progress,
                   const engine_options& options);

// The straightforward propagation, one source after another over its search
// window; the yardstick every other engine must match bit for bit. Same
// contract as compute_cones.
void compute_cones_reference(const value_grid& dem, grid_header& header, const coded_grid& sources,
                             coded_grid& result, const cone_parameters& parameters,
                             progress_sink& progress);

}  // namespace velmora
