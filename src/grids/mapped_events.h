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
    std::int64_t features = 0;  // features burnt in (used)
    std::int64_t read = 0;      // features of the layer
    std::int64_t invalid = 0;   // dropped: no geometry, a coordinate not finite, not transformable
    std::int64_t outside = 0;   // dropped: wholly outside the grid's cells
    std::string layer;          // the layer read
    std::string note;           // for the summary, e.g. the reprojection done
};

// "21 features: 20 used, 1 dropped as invalid (no geometry or a coordinate
// that is not a finite number), 0 outside the DEM".
std::string feature_count_text(const mapped_events& events);

// True when path is vector data of one of the formats read (GeoPackage,
// Shapefile, GeoJSON, FlatGeobuf, GML, KML, CSV with geometry), or is named
// as one (.shp, .geojson, .json, .fgb, .gml, .kml, .csv), so that a file of
// such a name that cannot be read is reported as vector data.
[[nodiscard]] bool is_vector_file(const std::string& path);

// Burns a layer of the vector file at path into the cells of header (row 0
// the southern row): a polygon marks the cells whose centres lie inside it, a
// point adds 1 to the cell it falls in (a cell holds [west, east) x (south,
// north]). Curved geometries are first made of straight segments. The layer
// is the one named by layer, or the file's only layer when layer is empty.
// It is reprojected to grid_wkt when both systems are known and differ.
// Features without a geometry or with a coordinate that is not a finite
// number, and those wholly outside the grid, are dropped and counted.
// Only the formats listed above are opened, never GDAL's virtual or network
// paths. Answers false with error set (a message naming the file) when the
// file cannot be opened, holds several layers and none is named, has no such
// layer, no features or none on the grid, holds lines, or its coordinate
// system or the grid's is unknown. layer_option is how the caller names a
// layer ("--layer"), for the message that lists the file's layers.
[[nodiscard]] bool read_mapped_events(const std::string& path, const grid_header& header,
                                      const std::string& grid_wkt, mapped_events& events,
                                      std::string& error, const std::string& layer = {},
                                      const std::string& layer_option = "--layer");

}  // namespace velmora
