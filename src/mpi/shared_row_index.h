#pragma once
#include <ostream>
#include <string>

#include "grids/text_row_index.h"
#include "mpi/mpi_job.h"

namespace velmora::mpi {

// The row index of a text grid (ESRI or Surfer) made by all the processes
// together, so that each then reads only the bytes of its rows: each counts
// the fields of its share of the file's bytes and finds the row ends in it
// on `threads` threads, and every process gets the whole index (8 bytes a
// row). `indexed` false for a raster, which is read by windows anyway. False
// when the file could not be read (the process that failed writes why to
// err) or holds fewer values than its header declares: refused before any
// tile, naming the file (by the first process).
[[nodiscard]] bool index_rows_together(const mpi_job& job, const std::string& path, int threads,
                                       text_row_index& index, bool& indexed, std::ostream& err);

}  // namespace velmora::mpi
