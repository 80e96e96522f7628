/*
 * Reduces a source-point grid to the outlines of its source areas and writes that as a new grid.
 * The file-level tool reads the input into sources.values, the in-memory step turns it into codes
 * and strips the interiors, and the same object is then written out. One outcome gathers what each
 * step says, and a refusal returns before the write.
 */
#include "commands/border_file_command.h"

#include "commands/output_checks.h"
#include "engine/find_source_border.h"
#include "engine/grid_memory_guard.h"
#include "engine/prepare_sources.h"
#include "grids/grid_reading.h"
#include "platform/file_dialogs.h"
#include "project/provenance.h"
#include "tools/source_marks.h"
#include "tools/tool_files.h"

namespace velmora {

using namespace source_marks;

outcome keep_source_borders(coded_grid& sources, grid_header& header, progress_sink& progress) {
    outcome prepared =
        prepare_sources(sources, header, "", unused_fill_value, direction_mode, progress);
    if (!prepared.ok()) return prepared;
    code_grid border_map;
    // border_map is dropped at return: the result is what this call leaves in sources.codes, which
    // prepare_sources must have made ready first.
    find_source_border(sources.codes, border_map, header, interior_mark, border_mark, outside_mark,
                       true, progress);
    // The cells that are no border now hold -1.
    header.zmin = outside_mark;
    return prepared;
}

grid_metadata border_records(const std::string& input) {
    return provenance_records("border", {}, {{"SOURCES", input}});
}

outcome border_file(const std::string& input, const std::string& output, progress_sink& progress) {
    return within_memory([&] {
        grid_header header;
        coded_grid sources;
        outcome said = read_tool_input(progress, input, sources.values, header);
        if (!said.ok()) return said;
        if (!said.then(keep_source_borders(sources, header, progress)).ok()) return said;
        grid_write_options how;
        how.metadata = border_records(input);
        return write_apart_from_input(std::move(said), progress, header, sources, input, output,
                                      how);
    });
}

}  // namespace velmora
