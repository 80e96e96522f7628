#include "commands/cutoff_command.h"

#include "commands/output_checks.h"
#include "engine/grid_memory_guard.h"
#include "grids/file_dialogs.h"
#include "grids/grid_reading.h"
#include "tools/cut_off_values.h"
#include "tools/tool_files.h"

namespace velmora {

void cut_off_grid(coded_grid& grid, grid_header& header, const cutoff_options& options) {
    cut_off_values(grid.values, header, options.below, options.value, options.keep_nodata);
    grid.ready = false;
}

outcome cutoff_file(const std::string& input, const std::string& output,
                    const cutoff_options& options, progress_sink& progress) {
    return within_memory([&] {
        outcome said = existing_input(input);
        if (!said.ok()) return said;
        grid_header header;
        coded_grid grid;
        if (!said.then(read_grid(progress, grid.values, header, "", input)).ok()) return said;
        cut_off_grid(grid, header, options);
        if (!said.then(output_apart_from_input(input, output)).ok()) return said;
        said.then(write_tool_grid(progress, header, grid, output, file_name_of(output)));
        return ending_display(progress, std::move(said));
    });
}

}  // namespace velmora
