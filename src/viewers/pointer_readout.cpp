#include "viewers/pointer_readout.h"

#include "grids/number_text.h"
#include "viewers/bitmap_description.h"

namespace velmora {

std::string pointer_readout(const grid_header& header, double x, double y) {
    const double map_x = (x / pixels_per_cell - 0.5) * header.dx + header.xmin;
    const double map_y = header.ymax - (y / pixels_per_cell - 0.5) * header.dy;
    return "X: " + format_pattern(map_x, "#0.0") + "  Y: " + format_pattern(map_y, "#0.0");
}

}  // namespace velmora
