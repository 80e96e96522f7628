/*
 * Writes a grid again under another name, warped to another coordinate system on the way when the
 * request names one. The file-level tool reads the grid, settles the resampling from the cell
 * values unless the caller insists on one, warps values and header together, then builds the
 * records and writes. The records come after the warp because they quote the header that is
 * written.
 */
#include "commands/change_format_command.h"

#include <cmath>

#include "commands/output_checks.h"
#include "engine/cone_arithmetic.h"
#include "engine/grid_memory_guard.h"
#include "grids/coded_grid.h"
#include "grids/grid_reading.h"
#include "grids/number_text.h"
#include "platform/file_dialogs.h"
#include "project/provenance.h"
#include "tools/tool_files.h"

namespace velmora {

outcome reproject_as_asked(value_grid& values, grid_header& header,
                           const reprojection_request& request) {
    if (request.target_system.empty()) return {};
    value_grid reprojected;
    grid_header reprojected_header;
    outcome warped = reproject_grid(values, header, request, reprojected, reprojected_header);
    if (!warped.ok()) return warped;
    // Values and header are replaced together and only after the warp succeeded, so a refusal
    // leaves the caller's grid as it was read.
    values = std::move(reprojected);
    header = reprojected_header;
    return warped;
}

grid_metadata format_change_records(const std::string& input, const reprojection_request& request,
                                    const grid_header& header) {
    grid_metadata parameters;
    if (!request.target_system.empty())
        parameters = {
            {"TARGET_SYSTEM", request.target_system},
            {"RESAMPLING", request.method == resampling::nearest ? "nearest" : "bilinear"},
            {"CELL_SIZE", short_form(header.dx)}};
    return provenance_records("convert", parameters, {{"GRID", input}});
}

resampling resampling_for(const value_grid& values, const grid_header& header) {
    for (std::int32_t r = 0; r < header.nrows; ++r) {
        const float* row = values.row(r);
        for (std::int32_t c = 0; c < header.ncols; ++c) {
            const float v = row[c];
            if (is_nodata_cell(v, header.nodata)) continue;
            // One value decides: 12.5 or 361 gives bilinear at once, while -1, 0 and 360 let the
            // scan go on. The range test is negated so that a NaN, which fails every comparison,
            // also counts as no source code. A grid with nothing but NODATA falls through to
            // nearest.
            if (!(v >= -1.0f && v <= 360.0f) || v != std::floor(v)) return resampling::bilinear;
        }
    }
    return resampling::nearest;
}

outcome change_format_file(const std::string& input, const std::string& output,
                           const grid_write_options& options, const reprojection_request& asked,
                           progress_sink& progress, bool resampling_asked) {
    return within_memory([&] {
        grid_header header;
        coded_grid grid;
        outcome said = read_tool_input(progress, input, grid.values, header);
        if (!said.ok()) return said;
        reprojection_request reprojection = asked;
        // The choice is made on the values as read, since warped cells could already be blends.
        if (!resampling_asked && !reprojection.target_system.empty()) {
            reprojection.method = resampling_for(grid.values, header);
            if (reprojection.method == resampling::nearest)
                said.warn(file_name_of(input) +
                          ": its values are whole numbers from -1 to 360, as a source grid's: "
                          "resampled by nearest neighbour, which keeps them (--resampling "
                          "bilinear for elevations)");
        }
        if (!said.then(reproject_as_asked(grid.values, header, reprojection)).ok()) return said;
        grid_write_options how = options;
        // After reprojection header.dx is the new cell size, the one CELL_SIZE has to give.
        how.metadata = format_change_records(input, reprojection, header);
        return write_apart_from_input(std::move(said), progress, header, grid, input, output, how);
    });
}

}  // namespace velmora
