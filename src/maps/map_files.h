#pragma once
#include <QByteArray>
#include <string>

#include "maps/map_layout.h"
#include "maps/prepared_map.h"

namespace velmora {

enum class map_format { png, pdf, svg, unknown };
// By the name's ending, in any letter case.
map_format map_format_of(const std::string& path);
// The world file beside a PNG: the same name ending in .pgw.
std::string world_file_path(const std::string& png_path);
// GDAL's side file of a PNG (name.png.aux.xml): it carries the coordinate
// system, which a world file cannot, so that a GIS places the map without asking.
std::string side_file_path(const std::string& png_path);
std::string side_file_text(const std::string& coordinate_system);

// The map as PNG bytes, drawn pixel-exact.
QByteArray map_png(const prepared_map& map, const map_layout& layout);

// Writes the map to path in the format its name ends with (a PNG with its
// world file beside it, and its side file when the grid has a coordinate
// system; a side file left from an earlier map goes when it has none). The
// files of a PNG are replaced together: each is written and synced to a
// temporary beside it, and only then are they renamed, the picture last.
// Answers an empty text when written, else a message naming the file and
// the problem; nothing is then left behind and every existing file keeps its
// content.
std::string write_map(const prepared_map& map, const map_layout& layout, const std::string& path);

}  // namespace velmora
