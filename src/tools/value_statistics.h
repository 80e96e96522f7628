#pragma once
#include <cstddef>
#include <vector>

#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// Which cells of a grid hold a value. A result grid marks an unreached cell
// -1; every grid may hold its header's NODATA, the Surfer blank or a value
// that is not a number.
enum class cell_kind { elevation, result };
bool is_valid_cell(float value, double nodata, cell_kind kind);

struct histogram_bin {
    double low = 0;   // value at the bin's lower edge
    double high = 0;  // value at its upper edge (the last bin holds its upper edge)
    std::size_t cells = 0;
};

// The figures a report gives of a result grid, over its valid cells only.
struct value_statistics {
    std::size_t cells = 0;     // valid (reached) cells, those left out not counted
    std::size_t left_out = 0;  // valid cells left out of every figure below
    double area_m2 = 0;        // cells times the cell area dx * dy
    double area_ha = 0;
    // Of the valid values; all 0 when no cell is valid. The median is the mean
    // of the two middle values of an even count; the 95th percentile
    // interpolates linearly between the ranks around 0.95 * (cells - 1).
    double minimum = 0;
    double median = 0;
    double percentile_95 = 0;
    double maximum = 0;
    std::vector<histogram_bin> histogram;  // equal bins from minimum to maximum
};

value_statistics statistics_of(const value_grid& values, const grid_header& header, cell_kind kind,
                               int histogram_bins = 10);
// As above, leaving out the valid cells flagged in left_out (one flag per
// cell, row-major; the source cells of a result): they are counted apart.
value_statistics statistics_of(const value_grid& values, const grid_header& header, cell_kind kind,
                               const std::vector<bool>& left_out, int histogram_bins = 10);

}  // namespace velmora
