#include "grids/grid_format.h"

#include <cctype>
#include <string>

#include "platform/ascii_case.h"

namespace velmora {

int grid_format_of(std::string_view name) {
    auto first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return unknown_format;
    auto last = name.find_last_not_of(' ');
    std::string_view trimmed = name.substr(first, last - first + 1);
    auto ending = [trimmed](std::size_t length) {
        return upper_case(trimmed.substr(trimmed.size() < length ? 0 : trimmed.size() - length));
    };
    if (ending(4) == ".ASC") return esri_format;
    if (ending(4) == ".GRD") return surfer_format;
    if (ending(4) == ".TIF" || ending(5) == ".TIFF") return geotiff_format;
    return unknown_format;
}

}  // namespace velmora
