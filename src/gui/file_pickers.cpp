#include "file_pickers.h"

#include "grids/file_dialogs.h"

namespace velmora {

namespace {

void pick_input_file(std::string& file_name, std::string& caption, const char* title,
                     platform& ui) {
    std::string file_title;
    if (!ask_file_name(ui, file_name, file_title, open_mode, grid_file_filter, "grd", title))
        return;
    if (ui.file_exists(file_name))
        caption = file_name;
    else
        ui.show_message(file_name + " Does not exists!", message_icon::critical);
}

}  // namespace

void pick_dem_file(program_state& state, platform& ui) {
    pick_input_file(state.parameters.dem_file_name, state.fields.name_mnt_file,
                    "Open DEM grid file", ui);
}

void pick_source_file(program_state& state, platform& ui) {
    pick_input_file(state.parameters.source_file_name, state.fields.Name_source_file,
                    "Open source point grid file", ui);
}

void pick_output_file(program_state& state, platform& ui) {
    std::string file_title;
    if (ask_file_name(ui, state.parameters.output_file_name, file_title, save_mode,
                      grid_file_filter, "grd", "Save ouput grid file"))
        state.fields.Name_output_file = state.parameters.output_file_name;
}

}  // namespace velmora
