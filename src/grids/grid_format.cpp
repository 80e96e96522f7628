/*
 * Picks the format from the ending of the name alone, without opening the file.
 */
#include "grids/grid_format.h"

#include <string>

#include "platform/ascii_case.h"

namespace velmora {

int grid_format_of(std::string_view name) {
    auto first = name.find_first_not_of(' ');
    // An empty or all-blank name leaves here, since substr below would throw on npos. Only spaces
    // are trimmed, not tabs.
    if (first == std::string_view::npos) return unknown_format;
    auto last = name.find_last_not_of(' ');
    std::string_view trimmed = name.substr(first, last - first + 1);
    if (ends_with_ignoring_case(trimmed, ".asc")) return esri_format;
    if (ends_with_ignoring_case(trimmed, ".grd")) return surfer_format;
    if (ends_with_ignoring_case(trimmed, ".tif") || ends_with_ignoring_case(trimmed, ".tiff"))
        return geotiff_format;
    return unknown_format;
}

}  // namespace velmora
