/*
 * Sizes a grid's bitmap in pixels and attaches the palette, leaving the remaining header fields at
 * their defaults.
 */
#include "viewers/bitmap_description.h"

namespace velmora {

bitmap_description describe_picture(std::int32_t ncols, std::int32_t nrows) {
    bitmap_description description;
    description.width = pixels_per_cell * ncols;
    description.height = pixels_per_cell * nrows;
    description.colours = viewer_palette();
    return description;
}

}  // namespace velmora
