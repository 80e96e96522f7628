#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/compute_cones.h"
#include "engine/cone_parameters.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

namespace velmora {

// Lets test failures show a grid row by row, the northern row first.
template <class T>
void PrintTo(const grid<T>& g, std::ostream* out) {
    *out << g.rows() << " x " << g.cols();
    for (int r = g.rows() - 1; r >= 0; --r) {
        *out << "\n ";
        for (int c = 0; c < g.cols(); ++c) *out << ' ' << g(r, c);
    }
}

}  // namespace velmora

namespace velmora::testing {

// A header for rows x cols cells of size cell, lower-left centre (x0, y0), as
// source preparation leaves it (zmin 0, zmax 360).
inline grid_header square_header(std::int32_t rows, std::int32_t cols, double cell = 1.0,
                                 double x0 = 0.0, double y0 = 0.0) {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = cols;
    h.nrows = rows;
    h.xmin = x0;
    h.xmax = x0 + (cols - 1) * cell;
    h.ymin = y0;
    h.ymax = y0 + (rows - 1) * cell;
    h.zmin = 0;
    h.zmax = 360;
    h.dx = cell;
    h.dy = cell;
    h.nodata = -9999;
    return h;
}

// A DEM, prepared sources and the parameters of one cone computation.
struct cone_case {
    grid_header header;
    value_grid dem;
    coded_grid sources;
    cone_parameters parameters;

    cone_case(std::int32_t rows, std::int32_t cols, float ground = 0.0f, double cell = 1.0)
        : header(square_header(rows, cols, cell)), dem(rows, cols, ground) {
        sources.ready = true;
        sources.codes.resize(rows, cols, -1);
        parameters.method = 0;
        parameters.cone_angle = 30;
        parameters.speed_factor = 1;
        parameters.mean_block_mass = 1000;
    }

    void add_source(std::int32_t r, std::int32_t c, std::int32_t code = 1) {
        sources.codes(r, c) = code;
    }

    // Runs the reference engine on a copy of the header, left in out_header.
    coded_grid run(progress_sink& progress) {
        coded_grid result;
        out_header = header;
        compute_cones_reference(dem, out_header, sources, result, parameters, progress);
        return result;
    }
    coded_grid run() {
        silent_progress quiet;
        return run(quiet);
    }

    grid_header out_header;
};

}  // namespace velmora::testing
