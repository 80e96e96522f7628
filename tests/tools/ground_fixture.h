#pragma once
#include <functional>

#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora::testing {

// A header for rows x cols cells of 10 m.
inline grid_header lattice(int rows, int cols, double nodata = -9999) {
    grid_header h;
    h.nrows = rows;
    h.ncols = cols;
    h.dx = 10;
    h.dy = 10;
    h.nodata = nodata;
    return h;
}

// A DEM of rows x cols cells whose height z gives.
inline value_grid surface(int rows, int cols, const std::function<float(int r, int c)>& z) {
    value_grid g(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g(r, c) = z(r, c);
    return g;
}

}  // namespace velmora::testing
