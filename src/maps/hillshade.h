#pragma once
#include <cstdint>
#include <vector>

#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// Where the sun stands for a hillshade: azimuth clockwise from north and
// altitude above the horizon, in degrees. Multi-directional light comes from
// 225°, 270°, 315° and 360° at the altitude, the azimuth unused.
struct sun_position {
    double azimuth = 315;
    double altitude = 45;
    bool multidirectional = false;
};

// The grey shade (1 dark ... 255 lit) of every DEM cell under the sun, by
// Horn's 3 x 3 slope and aspect, the way gdaldem hillshade computes it (z
// factor 1, horizontal and vertical units alike; with multi-directional light
// as its -multidirectional option does). Cells without a valid
// elevation get 0; a missing neighbour (the grid's edge, NODATA) takes the
// centre cell's elevation. The grid is indexed as the DEM (row 0 south).
// The rows are shaded on all the machine's threads.
grid<std::uint8_t> hillshade(const value_grid& dem, const grid_header& header,
                             sun_position sun = {});

// The same shade for the DEM cells at rows[i] x cols[j] only, as shade(i, j);
// a row or column of -1 (no DEM cell there) gets 0. A picture that shows
// every k-th cell needs no more.
grid<std::uint8_t> hillshade_of_cells(const value_grid& dem, const grid_header& header,
                                      sun_position sun, const std::vector<int>& rows,
                                      const std::vector<int>& cols);

}  // namespace velmora
