#include "commands/validate_command.h"

#include <cstdint>

#include "commands/project_commands.h"
#include "commands/run_steps.h"
#include "engine/compute_cones.h"
#include "engine/cone_arithmetic.h"
#include "engine/empty_dem_cells.h"
#include "engine/grid_memory_guard.h"
#include "engine/same_area.h"
#include "grids/file_dialogs.h"
#include "grids/grid_reading.h"
#include "grids/mapped_events.h"

namespace velmora {

namespace {

constexpr std::int32_t reach_angle_method = 5;

bool refuse(platform& ui, const std::string& text) {
    ui.show_message(text, message_icon::critical, application_title);
    return false;
}

// Cells of a grid file or of a vector layer, over the DEM's cells: counts of
// events (points), 1 inside polygons or where the grid holds more than 0.
bool cells_of(platform& ui, const std::string& path, const std::string& layer,
              const char* layer_option, const grid_header& dem, code_grid& cells, bool& points,
              std::string& note, std::string& counts) {
    points = false;
    if (is_vector_file(path)) {
        mapped_events events;
        std::string error;
        if (!read_mapped_events(path, dem, dem.coordinate_system, events, error, layer,
                                layer_option))
            return refuse(ui, error);
        cells = std::move(events.cells);
        points = events.points;
        note = events.note;
        counts = feature_count_text(events);
        if (events.invalid > 0 || events.outside > 0)
            ui.show_message("Warning: " + path + ": " + counts, message_icon::exclamation,
                            application_title);
        return true;
    }
    if (!layer.empty())
        return refuse(
            ui, path + ": a grid has no layers; " + layer_option + " names a layer of vector data");
    grid_header header;
    value_grid values;
    if (!show_outcome(ui, read_grid(ui, values, header, file_name_of(path), path))) return false;
    if (!same_area(dem, header))
        return refuse(ui, path + ": the grid does not cover the DEM's area cell for cell");
    cells.resize(header.nrows, header.ncols, 0);
    for (int r = 0; r < header.nrows; ++r)
        for (int c = 0; c < header.ncols; ++c)
            cells(r, c) = values(r, c) > 0 && !is_nodata_cell(values(r, c), header.nodata) ? 1 : 0;
    return true;
}

command_status validate_steps(program_state& state, platform& ui, const validation_request& request,
                              validation_outcome& outcome) {
    if (request.slopes.empty() || !(request.slopes.front() > 0 && request.slopes.back() <= 90)) {
        refuse(ui, "No cone slopes to validate: they must lie above 0 and up to 90 degrees");
        return command_status::stopped;
    }
    if (!validate_state(state, ui)) return command_status::stopped;
    release_run_grids(state);
    if (!show_outcome(ui, load_sources_over_dem(state, ui))) return command_status::stopped;
    const grid_header& dem = state.dem_header;

    code_grid observed;
    if (!cells_of(ui, request.observed, request.layer, "--layer", dem, observed, outcome.points,
                  outcome.note, outcome.counts))
        return command_status::stopped;
    code_grid study(dem.nrows, dem.ncols, 1);
    if (!request.area.empty()) {
        bool area_points = false;
        std::string area_note;
        std::string area_counts;
        if (!cells_of(ui, request.area, request.area_layer, "--area-layer", dem, study, area_points,
                      area_note, area_counts))
            return command_status::stopped;
        if (area_points) {
            refuse(ui, request.area + ": a study area is drawn with polygons, not points");
            return command_status::stopped;
        }
    }
    std::int64_t valid = 0;
    std::int64_t observed_inside = 0;
    for (int r = 0; r < dem.nrows; ++r) {
        for (int c = 0; c < dem.ncols; ++c) {
            if (is_empty_ground(state.dem_values(r, c), state.source_header.nodata))
                study(r, c) = 0;
            if (study(r, c) == 0) continue;
            ++valid;
            if (observed(r, c) > 0) ++observed_inside;
        }
    }
    if (valid == 0) {
        refuse(ui, state.parameters.dem_file_name +
                       ": the DEM has no cell with an elevation in the study area");
        return command_status::stopped;
    }
    if (observed_inside == 0) {
        refuse(ui, request.observed + ": no observed cell lies inside the study area");
        return command_status::stopped;
    }

    cone_parameters parameters = cone_parameters_of(state.parameters);
    parameters.method = reach_angle_method;
    parameters.cone_angle = request.slopes.front();
    compute_cones(state.dem_values, state.result_header, state.source_grid, state.result_grid,
                  parameters, ui, state.engine);
    ui.end_progress();
    outcome.summary = validate_reach(state.result_grid.values, observed, study, request.slopes);
    release_command_grids(state);
    return command_status::done;
}

}  // namespace

command_status validate_command(program_state& state, platform& ui,
                                const validation_request& request, validation_outcome& outcome) {
    return run_within_memory(
        ui, [&] { return validate_steps(state, ui, request, outcome); },
        [&] { release_command_grids(state); });
}

}  // namespace velmora
