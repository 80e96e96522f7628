/*
 * Asks two questions in turn and fills in the request's target only after both are answered, so
 * cancelling either one returns a request without a target.
 */
#include "gui/reprojection_prompt.h"

#include <optional>
#include <string>

#include "grids/geographic_dem.h"

namespace velmora {

reprojection_request ask_reprojection(platform& ui, const grid_header& header) {
    constexpr const char* title = "Change format file";
    reprojection_request request;
    const std::optional<std::string> target = ui.input_box(
        "The grid is in degrees, and distances are measured in metres. Reproject it "
        "to the coordinate system (an EPSG code; empty keeps the degrees):",
        title, utm_zone_at((header.xmin + header.xmax) / 2, (header.ymin + header.ymax) / 2));
    if (!target || target->empty()) return request;
    const std::optional<std::string> method = ui.input_box(
        "Resampling: bilinear for elevations, nearest for a source point grid:", title, "bilinear");
    if (!method) return request;
    // A name that resampling_named does not know falls back to bilinear instead of asking again.
    request.method = resampling_named(*method).value_or(resampling::bilinear);
    request.target_system = *target;
    return request;
}

}  // namespace velmora
