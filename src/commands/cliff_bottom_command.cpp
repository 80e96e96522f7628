/*
 * Finds the foot of every source area by combining a DEM with a source-point grid. The two grids
 * are first brought onto common ground, in units, area, coordinate system and empty-cell mark;
 * then the source codes are prepared, their borders mapped and the downhill border cells picked
 * into a third grid. The source header is carried through all of this and ends as the header of
 * the result, so the order of the steps matters.
 */
#include "commands/cliff_bottom_command.h"

#include "commands/output_checks.h"
#include "commands/run_steps.h"
#include "engine/empty_dem_cells.h"
#include "engine/find_source_border.h"
#include "engine/grid_memory_guard.h"
#include "engine/prepare_sources.h"
#include "engine/same_area.h"
#include "grids/coordinate_system.h"
#include "grids/grid_reading.h"
#include "grids/metre_units.h"
#include "platform/file_dialogs.h"
#include "project/provenance.h"
#include "tools/find_cliff_bottom.h"
#include "tools/source_marks.h"
#include "tools/tool_files.h"

namespace velmora {

using namespace source_marks;

outcome sources_over_dem(value_grid& dem, const grid_header& dem_header,
                         grid_header& source_header) {
    // Comes before the area test, so that a source header without a system of its own is compared
    // in the DEM's units.
    take_lattice_as_dems(dem_header, source_header);
    if (!same_area(dem_header, source_header))
        return outcome::refused(message_box{not_same_area_text, message_icon::critical, {}});
    outcome joined = join_coordinate_systems(dem_header, source_header);
    // The empty cells get the source grid's NODATA value, because the later search is given the
    // DEM together with the source header alone. A refused join leaves the DEM cells unmarked.
    if (joined.ok()) mark_empty_dem_cells(dem, dem_header, source_header.nodata);
    return joined;
}

outcome find_cliff_bottom_codes(const value_grid& dem, coded_grid& sources,
                                grid_header& source_header, const std::string& source_name,
                                coded_grid& bottom, progress_sink& progress) {
    outcome prepared = prepare_sources(sources, source_header, source_name, unused_fill_value,
                                       direction_mode, progress);
    if (!prepared.ok()) return prepared;
    // The result holds -1 wherever no foot of an area lies.
    source_header.zmin = outside_mark;

    code_grid border_map;
    // Unlike the border tool, this passes false: the next call still needs sources.codes beside
    // border_map, to give the cells it keeps their direction codes.
    find_source_border(sources.codes, border_map, source_header, interior_mark, border_mark,
                       outside_mark, false, progress);
    find_cliff_bottom(dem, border_map, sources.codes, bottom.codes, source_header, outside_mark,
                      border_mark, outside_mark, progress);
    // Marks the codes as what is to be written; bottom.values is never filled here.
    bottom.ready = true;
    return prepared;
}

grid_metadata cliff_bottom_records(const std::string& dem_path, const std::string& source_path) {
    return provenance_records("cliff", {}, {{"DEM", dem_path}, {"SOURCES", source_path}});
}

outcome cliff_bottom_file(const std::string& dem_path, const std::string& source_path,
                          const std::string& output, progress_sink& progress) {
    return within_memory([&] {
        outcome said = existing_input(dem_path);
        if (!said.ok()) return said;
        grid_header dem_header;
        value_grid dem;
        if (!said.then(read_dem_grid(progress, dem, dem_header, dem_path)).ok()) return said;
        if (!said.then(existing_input(source_path)).ok()) return said;
        const std::string source_name = file_name_of(source_path);
        grid_header source_header;
        coded_grid sources;
        if (!said.then(read_grid(progress, sources.values, source_header, source_name, source_path))
                 .ok())
            return said;
        if (!said.then(sources_over_dem(dem, dem_header, source_header)).ok()) return said;
        coded_grid bottom;
        if (!said.then(find_cliff_bottom_codes(dem, sources, source_header, source_name, bottom,
                                               progress))
                 .ok())
            return ending_display(progress, std::move(said));
        // The output is held against both inputs before the write, so neither the DEM nor the
        // source grid can be the file that is written over.
        for (const std::string* input : {&dem_path, &source_path})
            if (!said.then(output_apart_from_input(*input, output)).ok())
                return ending_display(progress, std::move(said));
        grid_write_options how;
        how.metadata = cliff_bottom_records(dem_path, source_path);
        said.then(
            write_tool_grid(progress, source_header, bottom, output, file_name_of(output), how));
        return ending_display(progress, std::move(said));
    });
}

}  // namespace velmora
