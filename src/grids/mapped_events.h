#pragma once
#include <cstdint>
#include <string>

#include "grids/grid.h"
#include "grids/grid_header.h"

namespace velmora {

// Mapped events (deposit areas, blocks) brought onto the cells of a grid.
struct mapped_events {
    code_grid cells;            // per cell: blocks in it (points), 1 inside a polygon, else 0
    bool points = false;        // the layer held points, not polygons
    std::int64_t features = 0;  // features burnt in
    std::string note;           // for the summary, e.g. the reprojection done
};

// True when path is vector data GDAL/OGR opens (GeoPackage, Shapefile,
// GeoJSON and the other vector formats).
[[nodiscard]] bool is_vector_file(const std::string& path);

// Burns the first layer of the vector file at path into the cells of header
// (row 0 the southern row): a polygon marks the cells whose centres lie
// inside it, a point adds 1 to the cell it falls in. The layer is reprojected
// to grid_wkt when both systems are known and differ. Answers false with
// error set (a message naming the file) when the file cannot be opened, has
// no features, holds lines, or its coordinate system or the grid's is unknown.
[[nodiscard]] bool read_mapped_events(const std::string& path, const grid_header& header,
                                      const std::string& grid_wkt, mapped_events& events,
                                      std::string& error);

}  // namespace velmora
