#include "commands/change_format_command.h"

#include "commands/output_checks.h"
#include "engine/grid_memory_guard.h"
#include "grids/coded_grid.h"
#include "grids/file_dialogs.h"
#include "grids/grid_reading.h"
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

outcome change_format_file(const std::string& input, const std::string& output,
                           const grid_write_options& options,
                           const reprojection_request& reprojection, progress_sink& progress) {
    return within_memory([&] {
        grid_header header;
        coded_grid grid;
        outcome said = read_tool_input(progress, input, grid.values, header);
        if (!said.ok()) return said;
        if (!said.then(reproject_as_asked(grid.values, header, reprojection)).ok()) return said;
        return write_apart_from_input(std::move(said), progress, header, grid, input, output,
                                      options);
    });
}

}  // namespace velmora
