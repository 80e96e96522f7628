/*
 * Brings the DEM's empty cells to one value that the propagation recognises, rewriting the grid in
 * place before it is used as ground.
 */
#include "engine/empty_dem_cells.h"

#include <cmath>
#include <limits>

#include "engine/cone_arithmetic.h"

namespace velmora {

float empty_ground_value(double nodata) {
    const float as_cell = cell_nodata(nodata);
    return is_nodata_cell(as_cell, nodata) ? as_cell : std::numeric_limits<float>::quiet_NaN();
}

bool is_empty_ground(float z, double nodata) { return std::isnan(z) || is_nodata_cell(z, nodata); }

void mark_empty_dem_cells(value_grid& dem, const grid_header& dem_header, double engine_nodata) {
    const float empty = empty_ground_value(engine_nodata);
    const double own = dem_header.nodata;
    // The cells hold the DEM's NODATA as the readers round it to a float.
    const float own_cell = cell_nodata(own);
    // Never true when empty is not-a-number, so the cells are then rewritten.
    if (own_cell == empty) return;
    for (int r = 0; r < dem.rows(); ++r) {
        float* row = dem.row(r);
        // The exact comparison catches a NODATA whose rounding to float moved it beyond the
        // tolerance.
        for (int c = 0; c < dem.cols(); ++c)
            if (row[c] == own_cell || is_nodata_cell(row[c], own)) row[c] = empty;
    }
}

}  // namespace velmora
