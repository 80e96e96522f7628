#pragma once
#include "engine/cone_parameters.h"
#include "engine/fast/cone_work_counts.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

namespace velmora {

// The propagation of compute_cones, giving the very same result grid, header
// and progress as compute_cones_reference, much faster: each source's window
// is cut to where its cone can still reach the DEM's lowest cell, blocks of
// cells too high or too far for the cone are passed over whole (the cells
// that are tested are tested with the very same arithmetic), and `threads`
// threads (0: one per core) share the work as tasks of a few source rows over
// a group of target rows, each group's tasks done one after the other in the
// reference's order of sources, so every cell gets its contributions in the
// same order; the threads also clear the work grids and turn them into the
// result rows. Progress is shown from the calling thread only, row by row as
// the rows become done. With `counts`, the cell tests made and passed are
// added to it (a little slower). Throws std::bad_alloc when the work grids
// cannot be allocated.
void compute_cones_fast(const value_grid& dem, grid_header& header, const coded_grid& sources,
                        coded_grid& result, const cone_parameters& parameters,
                        progress_sink& progress, int threads, cone_work_counts* counts = nullptr);

}  // namespace velmora
