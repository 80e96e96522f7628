#include "commands/cone_envelope_command.h"

#include <cstdint>
#include <string>

#include "commands/project_commands.h"
#include "commands/run_steps.h"
#include "engine/compute_cones.h"
#include "engine/grid_memory_guard.h"
#include "grids/file_dialogs.h"
#include "project/provenance.h"

namespace velmora {

namespace {

constexpr std::int32_t envelope_method = 4;

constexpr const char* envelope_filter =
    "File (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*";
constexpr const char* envelope_extension = "grd";
constexpr const char* envelope_title = "Save ouput grid file";

// Holds method at the envelope mode while the command runs and gives the
// project its own output type back on every way out, exceptions included.
class envelope_method_scope {
  public:
    explicit envelope_method_scope(project_parameters& parameters)
        : parameters_(parameters), saved_(static_cast<std::int16_t>(parameters.method)) {
        parameters_.method = envelope_method;
    }
    ~envelope_method_scope() { parameters_.method = saved_; }
    envelope_method_scope(const envelope_method_scope&) = delete;
    envelope_method_scope& operator=(const envelope_method_scope&) = delete;

  private:
    project_parameters& parameters_;
    std::int16_t saved_;
};

command_status envelope_steps(program_state& state, platform& ui) {
    if (!validate_state(state, ui)) return command_status::stopped;

    release_run_grids(state);
    const envelope_method_scope envelope(state.parameters);

    std::string path;
    std::string file_title;
    if (!ask_file_name(ui, path, file_title, save_mode, envelope_filter, envelope_extension,
                       envelope_title))
        return command_status::stopped;

    if (!load_sources_over_dem(state, ui)) return command_status::stopped;

    state.result_grid.ready = false;
    compute_cones(state.dem_values, state.result_header, state.source_grid, state.result_grid,
                  cone_parameters_of(state.parameters), ui, state.engine);

    const command_status status =
        write_result(state, ui, path, 1,
                     run_records(state, "envelope", run_parameter_records(state.parameters)));
    ui.end_progress();
    release_run_grids(state);
    return status;
}

}  // namespace

command_status cone_envelope_command(program_state& state, platform& ui) {
    return run_within_memory(
        ui, [&] { return envelope_steps(state, ui); }, [&] { release_command_grids(state); });
}

}  // namespace velmora
