/*
 * Measures how well the computed reach agrees with mapped events. The project's DEM and sources
 * are loaded as for a run, then the observed events and the study area are each turned into a grid
 * of codes over the DEM's cells. Cells without an elevation leave the study, and an empty
 * comparison is refused before the costly propagation. One reach-angle propagation then serves all
 * the slopes, and its grids are released once the summary is taken. The result may be partly
 * filled when a later step refuses.
 */
#include "commands/validate_command.h"

#include <cstdint>

#include "commands/run_steps.h"
#include "engine/compute_cones.h"
#include "engine/cone_arithmetic.h"
#include "engine/cone_mode.h"
#include "engine/empty_dem_cells.h"
#include "engine/grid_memory_guard.h"
#include "engine/same_area.h"
#include "grids/grid_reading.h"
#include "grids/mapped_events.h"
#include "platform/file_dialogs.h"

namespace velmora {

namespace {

outcome refusal(const std::string& text) {
    return outcome::refused(message_box{text, message_icon::critical, application_title});
}

// Cells of a grid file or of a vector layer, over the DEM's cells: counts of
// events (points), 1 inside polygons or where the grid holds more than 0.
outcome cells_of(progress_sink& progress, const std::string& path, const std::string& layer,
                 const char* layer_option, const grid_header& dem, code_grid& cells, bool& points,
                 std::string& note, std::string& counts) {
    // Cleared first, so that a grid file reports no points whatever the caller passed in.
    points = false;
    if (is_vector_file(path)) {
        mapped_events events;
        std::string error;
        if (!read_mapped_events(path, dem, dem.coordinate_system, events, error, layer,
                                layer_option))
            return refusal(error);
        cells = std::move(events.cells);
        points = events.points;
        note = events.note;
        counts = feature_count_text(events);
        outcome said;
        // Dropped features do not stop the validation; the remaining ones are used and the loss is
        // told in a warning.
        if (events.invalid > 0 || events.outside > 0)
            said.note("Warning: " + path + ": " + counts, message_icon::exclamation);
        return said;
    }
    if (!layer.empty())
        return refusal(path + ": a grid has no layers; " + layer_option +
                       " names a layer of vector data");
    grid_header header;
    value_grid values;
    outcome said = read_grid(progress, values, header, file_name_of(path), path);
    if (!said.ok()) return said;
    // The caller indexes these cells with the DEM's rows and columns, so a grid of any other shape
    // or place must stop here.
    if (!same_area(dem, header))
        return said.then(refusal(path + ": the grid does not cover the DEM's area cell for cell"));
    cells.resize(header.nrows, header.ncols, 0);
    // The nodata test matters when that value is positive: with nodata 9999, a cell of 9999
    // becomes 0, while 0.5 becomes 1 and 0 or -3 becomes 0.
    for (int r = 0; r < header.nrows; ++r)
        for (int c = 0; c < header.ncols; ++c)
            cells(r, c) = values(r, c) > 0 && !is_nodata_cell(values(r, c), header.nodata) ? 1 : 0;
    return said;
}

outcome validate_steps(program_state& state, const validation_request& request,
                       validation_outcome& result, progress_sink& progress) {
    // Checked before any file is read; it also guarantees that request.slopes.front() exists
    // further down.
    outcome said = validation_slopes_refusal(request);
    if (!said.ok()) return said;
    // Gives back the grids of an earlier command before new ones are read.
    release_run_grids(state);
    if (!said.then(load_sources_over_dem(state, progress)).ok()) return said;
    const grid_header& dem = state.dem_header;

    code_grid observed;
    if (!said.then(cells_of(progress, request.observed, request.layer, "--layer", dem, observed,
                            result.points, result.note, result.counts))
             .ok())
        return said;
    // Starts as the whole DEM; a given study area replaces the entire grid.
    code_grid study(dem.nrows, dem.ncols, 1);
    if (!request.area.empty()) {
        bool area_points = false;
        std::string area_note;
        std::string area_counts;
        if (!said.then(cells_of(progress, request.area, request.area_layer, "--area-layer", dem,
                                study, area_points, area_note, area_counts))
                 .ok())
            return said;
        if (area_points)
            return said.then(
                refusal(request.area + ": a study area is drawn with polygons, not points"));
    }
    std::int64_t valid = 0;
    std::int64_t observed_inside = 0;
    for (int r = 0; r < dem.nrows; ++r) {
        for (int c = 0; c < dem.ncols; ++c) {
            // Loading marked the DEM's empty cells with the source's nodata value, so that is the
            // value to test against here, not the DEM's own.
            if (is_empty_ground(state.dem_values(r, c), state.source_header.nodata))
                study(r, c) = 0;
            if (study(r, c) == 0) continue;
            ++valid;
            if (observed(r, c) > 0) ++observed_inside;
        }
    }
    // Asked before the observed count, which is also 0 when no cell is valid and would put the
    // blame on the events.
    if (valid == 0)
        return said.then(refusal(state.parameters.dem_file_name +
                                 ": the DEM has no cell with an elevation in the study area"));
    if (observed_inside == 0)
        return said.then(
            refusal(request.observed + ": no observed cell lies inside the study area"));

    cone_parameters parameters = cone_parameters_of(state.parameters);
    parameters.mode = cone_mode::reach_angle;
    // The slopes increase, so the first is the gentlest and its cone reaches farthest. For slopes
    // of 20, 25 and 30 degrees the propagation runs once at 20, and the steeper reaches are read
    // from the angles in the result.
    parameters.cone_angle = request.slopes.front();
    compute_cones(state.dem_values, state.result_header, state.source_grid, state.result_grid,
                  parameters, progress, state.engine);
    result.summary = validate_reach(state.result_grid.values, observed, study, request.slopes);
    release_command_grids(state);
    return std::move(said).leaving(display_after::ended);
}

}  // namespace

outcome validation_slopes_refusal(const validation_request& request) {
    // Testing the two ends is enough only because the slopes are given in increasing order: 20 to
    // 30 passes, 0 to 30 and 20 to 95 are refused. The negated form also refuses a NaN at either
    // end.
    if (request.slopes.empty() || !(request.slopes.front() > 0 && request.slopes.back() <= 90))
        return refusal("No cone slopes to validate: they must lie above 0 and up to 90 degrees");
    return {};
}

outcome validate_project(program_state& state, const validation_request& request,
                         validation_outcome& result, progress_sink& progress) {
    return within_memory([&] { return validate_steps(state, request, result, progress); },
                         [&] { release_command_grids(state); });
}

}  // namespace velmora
