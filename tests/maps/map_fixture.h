#pragma once
#include <QImage>
#include <string>
#include <vector>

#include "grids/grid_header.h"
#include "maps/colour_ramps.h"
#include "maps/map_inputs.h"
#include "maps/offscreen_gui.h"

// Qt draws text only inside an application; one for the whole test program.
inline void need_gui() { static velmora::offscreen_gui gui; }

// A grid of rows x cols cells of size cell, lower-left corner at (x0, y0),
// values given row by row from the north.
inline velmora::header_and_values fixture_grid(int rows, int cols, double cell, double x0,
                                               double y0, const std::vector<float>& north_first,
                                               double nodata = -9999) {
    velmora::header_and_values g;
    g.header.tag = "DSAA";
    g.header.ncols = cols;
    g.header.nrows = rows;
    g.header.dx = g.header.dy = cell;
    g.header.xmin = x0 + cell / 2;
    g.header.ymin = y0 + cell / 2;
    g.header.xmax = g.header.xmin + (cols - 1) * cell;
    g.header.ymax = g.header.ymin + (rows - 1) * cell;
    g.header.nodata = nodata;
    g.values.resize(rows, cols, 0);
    for (int n = 0; n < rows; ++n)
        for (int c = 0; c < cols; ++c) g.values(rows - 1 - n, c) = north_first[n * cols + c];
    return g;
}

inline QRgb opaque(velmora::map_colour c) { return qRgb(c.red, c.green, c.blue); }
