#pragma once
#include "engine/cone_accumulators.h"
#include "engine/cone_setup.h"
#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

namespace velmora {

// Prepares the result grid for the mode: reach and count set ready and size
// the codes to nrows x ncols (all 0), the other modes clear ready and size the
// values. The other array is left as it was. Throws std::bad_alloc.
void start_cone_results(cone_mode mode, const grid_header& header, coded_grid& result);

// Turns the accumulators of a finished pass over the sources into the result
// grid (unreached cells -1), shows "" at 0 and then "Nb line: r / nrows"
// after each row (position truncated), lays the DEM under an envelope, and
// sets the header's zmin to -1 and zmax to the largest result. Releases the
// work grids.
void finish_cone_results(const cone_setup& setup, cone_accumulators& work, const value_grid& dem,
                         grid_header& header, coded_grid& result, progress_sink& progress);

}  // namespace velmora
