#pragma once
#include <string>
#include <vector>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "grids/grid_metadata.h"
#include "platform/outcome.h"
#include "platform/progress_sink.h"

// The files of a class grid: the grid with its colours (a GeoTIFF's own
// colour table, or a QGIS style beside a text grid) and its zones as
// polygons in a GeoPackage.

namespace velmora {

// One class of a class grid: its code, its colour and its name.
struct class_entry {
    int code = 0;
    unsigned char red = 0, green = 0, blue = 0;
    std::string label;
};

// The code a class GeoTIFF holds on empty cells (its NODATA).
inline constexpr int class_nodata_code = 255;

// Writes the classes (codes 0..254, class_nodata_code on empty cells) to
// path as a one-byte GeoTIFF whose colour table gives each entry's colour
// (empty cells transparent) and whose VELMORA metadata holds the records,
// through a temporary renamed over the target once complete. A refusal
// names the file.
outcome write_class_geotiff(progress_sink& progress, const grid_header& header,
                            const code_grid& classes, const std::string& path,
                            const std::vector<class_entry>& entries,
                            const grid_metadata& records = {});

// The QGIS style that draws a class grid in the entries' colours: the
// grid's name with the ending .qml, which QGIS takes up with the grid.
std::string class_style_path(const std::string& grid_path);
std::string class_style_text(const std::vector<class_entry>& entries);
outcome write_class_style(const std::string& grid_path, const std::vector<class_entry>& entries);

// One zone of a labelled grid (zone n's cells hold n, 1 up; 0 none).
struct zone_record {
    std::string class_label;
    int code = 0;
    double area = 0;       // [m²]
    double energy = 0;     // [kJ]
    double frequency = 0;  // [a year]
};

// Writes the zones as polygons (GDAL's polygonize of the labels, the cells'
// sides as edges, one feature per zone) to a GeoPackage at path, layer
// "zones", fields class, code, area_m2, energy_kJ and frequency, in the
// grid's coordinate system; through a temporary renamed over the target.
outcome write_zone_package(const grid_header& header, const code_grid& labels,
                           const std::vector<zone_record>& zones, const std::string& path);

}  // namespace velmora
