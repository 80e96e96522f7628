/*
 * Finds release areas in a DEM by slope and, if asked, by aspect, and writes them as a grid of
 * codes. release_areas_file is the entry for named files: it checks the options and that the DEM
 * exists, then hands over to write_release_areas, which does the work. The latter does not check
 * the options itself, so a direct caller has to pass them through release_options_refusal first.
 */
#include "commands/release_command.h"

#include "commands/output_checks.h"
#include "engine/empty_dem_cells.h"
#include "engine/grid_memory_guard.h"
#include "grids/coded_grid.h"
#include "grids/grid_reading.h"
#include "grids/number_text.h"
#include "platform/file_dialogs.h"
#include "project/provenance.h"
#include "tools/tool_files.h"

namespace velmora {

outcome release_options_refusal(const release_options& options) {
    const auto problem = release_options_problem(options);
    if (!problem) return {};
    return outcome::refused(message_box{*problem, message_icon::critical, application_title});
}

outcome write_release_areas(const std::string& dem_path, const std::string& output,
                            const std::string& file_title, const release_options& options,
                            progress_sink& progress) {
    outcome said = output_apart_from_input(dem_path, output);
    if (!said.ok()) return said;
    grid_header header;
    value_grid dem;
    if (!said.then(read_dem_grid(progress, dem, header, dem_path)).ok()) return said;
    // Must come before the search, which is to see the empty cells already marked and not take
    // their values for ground.
    mark_empty_dem_cells(dem, header, header.nodata);
    coded_grid sources;
    sources.ready = true;
    find_release_areas(dem, header, options, sources.codes, progress);
    // Only the codes are needed from here on, so the heights are freed before the grid is written.
    dem.release();
    grid_write_options how;
    grid_metadata parameters = {{"MIN_SLOPE", short_form(options.min_slope)},
                                {"MAX_SLOPE", short_form(options.max_slope)}};
    // The aspect and its half width are recorded only when they took part in the search.
    if (options.by_aspect) {
        parameters.push_back({"ASPECT", short_form(options.aspect)});
        parameters.push_back({"HALF_WIDTH", short_form(options.half_width)});
    }
    parameters.push_back({"MIN_CELLS", std::to_string(options.min_cells)});
    how.records_beside = true;
    how.metadata = provenance_records("release", parameters, {{"DEM", dem_path}});
    said.then(write_tool_grid(progress, header, sources, output, file_title, how));
    // A warning about the result is added only to a grid that was written.
    if (said.ok()) {
        const std::string warning = no_release_warning(header, file_title);
        if (!warning.empty()) said.warn(warning);
    }
    return ending_display(progress, std::move(said));
}

outcome release_areas_file(const std::string& dem_path, const std::string& output,
                           const release_options& options, progress_sink& progress) {
    // The options are judged before the DEM is looked for, so unfit ones are refused without
    // touching a file.
    outcome said = release_options_refusal(options);
    if (!said.ok()) return said;
    return within_memory([&] {
        if (!said.then(existing_input(dem_path)).ok()) return said;
        return said.then(
            write_release_areas(dem_path, output, file_name_of(output), options, progress));
    });
}

}  // namespace velmora
