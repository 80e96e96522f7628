#pragma once
#include "grids/grid_metadata.h"

namespace velmora {

// Choices that change how a grid file is written; each is off by default so
// that the files stay as they always were.
struct grid_write_options {
    int value_decimals = 1;        // decimals of values in the text formats
    bool cloud_optimised = false;  // GeoTIFF outputs through GDAL's COG driver
    bool surfer_blanks = false;    // empty (-1) cells of Surfer outputs as 1.70141E+38
    int threads = 0;  // threads formatting text rows: 0 the machine's (one for a small grid)
    // Records of how the grid was made, in GDAL's metadata: none by default,
    // and then no side file.
    grid_metadata metadata;
    // The records beside a GeoTIFF too (its .aux.xml, which GDAL and QGIS
    // read as well): its bytes are then those of the same grid written
    // without records, at any time and by every program that writes it.
    bool records_beside = false;
};

}  // namespace velmora
