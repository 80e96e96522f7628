#include "commands/change_format_command.h"

#include "commands/output_checks.h"
#include "engine/grid_memory_guard.h"
#include "grids/coded_grid.h"
#include "grids/file_dialogs.h"
#include "grids/grid_reading.h"
#include "grids/number_text.h"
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

outcome change_format_file(const std::string& input, const std::string& output,
                           const grid_write_options& options,
                           const reprojection_request& reprojection, progress_sink& progress) {
    return within_memory([&] {
        grid_header header;
        coded_grid grid;
        outcome said = read_tool_input(progress, input, grid.values, header);
        if (!said.ok()) return said;
        if (!said.then(reproject_as_asked(grid.values, header, reprojection)).ok()) return said;
        grid_write_options how = options;
        how.metadata = format_change_records(input, reprojection, header);
        return write_apart_from_input(std::move(said), progress, header, grid, input, output, how);
    });
}

}  // namespace velmora
