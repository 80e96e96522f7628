/*
 * Replaces the values of a grid that lie below a threshold and writes the grid out with a record
 * of how it was cut. The file-level tool reads the input, changes it in place and hands the same
 * grid to the writer, with the options noted in the metadata.
 */
#include "commands/cutoff_command.h"

#include "commands/output_checks.h"
#include "engine/grid_memory_guard.h"
#include "grids/grid_reading.h"
#include "grids/number_text.h"
#include "platform/file_dialogs.h"
#include "project/provenance.h"
#include "tools/cut_off_values.h"
#include "tools/tool_files.h"

namespace velmora {

void cut_off_grid(coded_grid& grid, grid_header& header, const cutoff_options& options) {
    cut_off_values(grid.values, header, options.below, options.value, options.keep_nodata);
    // Has to follow every change to grid.values: a ready flag still set would mark the codes, not
    // the cut values, as the data to write.
    grid.ready = false;
}

grid_metadata cutoff_records(const std::string& input, const cutoff_options& options) {
    return provenance_records("cutoff",
                              {{"CUT_BELOW", short_form(options.below)},
                               {"NEW_VALUE", short_form(options.value)},
                               {"KEEP_NODATA", options.keep_nodata ? "1" : "0"}},
                              {{"GRID", input}});
}

outcome cutoff_file(const std::string& input, const std::string& output,
                    const cutoff_options& options, progress_sink& progress) {
    return within_memory([&] {
        grid_header header;
        coded_grid grid;
        outcome said = read_tool_input(progress, input, grid.values, header);
        if (!said.ok()) return said;
        cut_off_grid(grid, header, options);
        grid_write_options how;
        how.metadata = cutoff_records(input, options);
        // The check of output against input happens in this last step, after the cut, which has
        // only touched the grid in memory.
        return write_apart_from_input(std::move(said), progress, header, grid, input, output, how);
    });
}

}  // namespace velmora
