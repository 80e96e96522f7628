/*
 * Carries a project from its input files to its written result, working on the grids and headers
 * held in program_state. Loading comes first: it leaves prepared source codes, a DEM whose empty
 * cells carry the source's nodata value and a result header for the propagation, along with the
 * findings the warnings need later. Those findings are stored apart from the grids, so the DEM and
 * the sources can be released before the warnings are added. The result grid has to outlast both
 * the writing and the survey of its reach.
 */
#include "commands/run_steps.h"

#include "engine/cone_arithmetic.h"
#include "engine/empty_dem_cells.h"
#include "engine/find_source_border.h"
#include "engine/prepare_sources.h"
#include "engine/same_area.h"
#include "grids/coordinate_system.h"
#include "grids/geographic_dem.h"
#include "grids/grid_format.h"
#include "grids/grid_reading.h"
#include "grids/grid_writing.h"
#include "grids/metre_units.h"
#include "platform/file_dialogs.h"
#include "project/provenance.h"
#include "tools/reach_survey.h"
#include "tools/source_marks.h"

namespace velmora {

// The marks of the border map: only the border cells keep their source code.
using source_marks::border_mark;
using source_marks::interior_mark;
using source_marks::outside_mark;

void release_run_grids(program_state& state) {
    state.dem_values.release();
    state.source_grid.values.release();
    state.source_grid.codes.release();
}

void release_command_grids(program_state& state) {
    release_run_grids(state);
    state.result_grid.release();
}

outcome load_sources_over_dem(program_state& state, progress_sink& progress) {
    const project_parameters& p = state.parameters;

    // Starts from defaults so that nothing of an earlier run's header can carry over.
    state.dem_header = grid_header{};
    outcome said = read_grid(progress, state.dem_values, state.dem_header,
                             file_name_of(p.dem_file_name), p.dem_file_name);
    // A refused DEM ends the load here, before any time goes into reading the sources.
    if (!said.ok() || !said.then(refuse_geographic_dem(state.dem_header)).ok()) return said;

    const std::string source_name = file_name_of(p.source_file_name);
    state.source_header = grid_header{};
    if (!said.then(read_grid(progress, state.source_grid.values, state.source_header, source_name,
                             p.source_file_name))
             .ok())
        return said;

    // Comes before the comparison, which judges the headers as this call leaves them.
    take_lattice_as_dems(state.dem_header, state.source_header);
    if (!same_area(state.dem_header, state.source_header))
        return said.then(outcome::refused(
            message_box{not_same_area_text, message_icon::critical, application_title}));
    if (!said.then(join_coordinate_systems(state.dem_header, state.source_header)).ok())
        return said;
    // The propagation tests DEM cells against the nodata value of the header copied from the
    // source's, so empty cells must carry that value before any cone is followed.
    mark_empty_dem_cells(state.dem_values, state.dem_header, state.source_header.nodata);
    if (!said.then(prepare_sources(state.source_grid, state.source_header, source_name,
                                   run_source_fill_value, p.angle_option, progress))
             .ok())
        return said;

    // Copied after prepare_sources, because the propagation needs the header in its prepared
    // state. The propagation overwrites zmin and zmax in this copy only; the source header keeps
    // its own.
    state.result_header = state.source_header;
    // The propagation follows the cones down to this far below the header's zmin.
    const double floor = state.source_header.zmin - floor_depth;
    // Worked out while the DEM is still in memory, since a run adds its warnings after releasing
    // it. With a zmin of 250 m and the floor 0.1 m lower, the ground looked for lies below 249.9
    // m.
    state.ground_below_floor =
        ground_below_warning(ground_below(state.dem_values, state.source_header, floor), floor,
                             file_name_of(p.dem_file_name));
    const std::int32_t rows = state.source_header.nrows;
    const std::int32_t cols = state.source_header.ncols;
    // Taken before the border step removes inner cells, so that the later survey knows the whole
    // source areas and does not mistake their insides for reach beyond the sources.
    state.run_sources = source_cells_of(state.source_grid.codes, rows, cols);
    // Reset for a run that keeps all source cells, which would otherwise repeat the count of the
    // run before.
    state.frame_sources_dropped = 0;

    if (p.use_all_values == 0) {
        // Counted first, because the border step changes the codes being counted.
        state.frame_sources_dropped = sources_on_frame(state.source_grid.codes, rows, cols);
        code_grid border_map;  // needed only while the inner cells are removed
        find_source_border(state.source_grid.codes, border_map, state.source_header, interior_mark,
                           border_mark, outside_mark, true, progress);
    }
    return said;
}

void add_run_warnings(const program_state& state, outcome& said, const std::string& path,
                      const reach_survey& survey) {
    const std::string name = file_name_of(path);
    if (!state.ground_below_floor.empty()) said.warn(state.ground_below_floor);
    const std::string dropped = frame_sources_warning(state.frame_sources_dropped);
    if (!dropped.empty()) said.warn(name + ": " + dropped);
    for (std::string& w : reach_warnings(survey, name)) said.warn(std::move(w));
}

// Surveys the result grid as it stands, so it must be called before that grid is released or
// filled again.
void add_run_warnings(const program_state& state, outcome& said, const std::string& path) {
    add_run_warnings(state, said, path,
                     survey_reach(state.result_grid, state.result_header, state.run_sources));
}

outcome output_can_be_created(const std::string& path) {
    grid_output probe;  // its temporary goes with it
    return open_for_output(path, probe).ending(command_status::not_written);
}

grid_metadata run_records(const program_state& state, const std::string& command,
                          const grid_metadata& parameters) {
    return provenance_records(
        command, parameters,
        {{"DEM", state.parameters.dem_file_name}, {"SOURCES", state.parameters.source_file_name}});
}

outcome write_result_grid(const program_state& state, progress_sink& progress,
                          const std::string& path, int value_decimals,
                          const grid_metadata& records) {
    int format = grid_format_of(path);
    // Checked before the output is opened, so a refusal here comes before any temporary is
    // created.
    const std::string beyond = counts_beyond_text_range(state.result_header, state.result_grid,
                                                        file_name_of(path), format);
    if (!beyond.empty())
        return outcome::refused(message_box{beyond, message_icon::critical, {}})
            .ending(command_status::not_written);
    grid_output output;
    outcome opened = open_for_output(path, output);
    if (!opened.ok()) return std::move(opened).ending(command_status::not_written);
    if (format == unknown_format) format = surfer_format;
    // Works on a copy, so that this file's decimals and records do not stay in the state's options
    // for later writes.
    grid_write_options options = state.grid_options;
    options.value_decimals = value_decimals;
    options.metadata = records;
    options.records_beside = true;  // a GeoTIFF's bytes stay those velmora-mpi writes
    opened.then(write_grid(progress, state.result_header, std::move(output), state.result_grid,
                           path, format, options));
    return std::move(opened).ending(command_status::not_written);
}

command_status write_result(program_state& state, platform& ui, const std::string& path,
                            int value_decimals, const grid_metadata& records) {
    return show_ending(ui, write_result_grid(state, ui, path, value_decimals, records));
}

}  // namespace velmora
