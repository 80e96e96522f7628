#pragma once
#include <cstdint>
#include <vector>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"
#include "tools/hazard_matrix.h"

namespace velmora {

// The class of every cell: the highest hazard of the matrix's boxes that
// apply to it. every_block is the frequency grid [a year] of all blocks,
// row_frequencies[k] that of blocks with at least the matrix's energies[k]
// (every_block itself for 0), rows x cols of the header; a cell that is
// empty in every_block (-1, or the header's nodata) gets no_hazard_data. A frequency f applies to a
// box of longest return period T when f ≥ 1/T in single precision, the precision the grids hold (f
// > 0 for the open class). Shows "Hazard Nb line: r / nrows" after each row.
void hazard_classes(const value_grid& every_block,
                    const std::vector<const value_grid*>& row_frequencies,
                    const grid_header& header, const hazard_matrix& m, code_grid& classes,
                    progress_sink& progress);

// The connected zones of a class grid: cells of one class above none that
// share a side. labels holds each cell's zone number (1 up, in the order of
// the zones' first cells, row by row from row 0), 0 outside every zone.
struct hazard_zone {
    hazard_class level = hazard_class::none;
    std::int64_t cells = 0;
    float largest_frequency = 0;  // of every block [a year]
    double highest_energy = 0;    // the matrix's highest energy [kJ] whose blocks arrive
};

struct zone_map {
    code_grid labels;
    std::vector<hazard_zone> zones;  // zones[i] is zone i + 1
};

// The zones of classes with, for each, the largest frequency of
// every_block and the highest energy of the matrix any cell inside
// is reached by (a frequency above 0). Throws std::bad_alloc.
zone_map hazard_zones(const code_grid& classes, const value_grid& every_block,
                      const std::vector<const value_grid*>& row_frequencies,
                      const hazard_matrix& m);

// Cells of each class (index = code), empty cells left out.
std::vector<std::int64_t> class_cell_counts(const code_grid& classes);

}  // namespace velmora
