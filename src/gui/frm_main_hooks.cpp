// The commands of the Run button and the Tools menu. The window runs each one
// inside its click with the fields already copied into state_ and shows the
// fields again afterwards; a command works on state_ and talks to the user
// through *ui_ alone.
#include <chrono>

#include "commands/reach_angle_command.h"
#include "frm_main.h"
#include "gui/already_shown.h"
#include "gui/eraser_window.h"
#include "prompts/hazard_prompts.h"
#include "gui/map_entries.h"
#include "gui/map_window.h"
#include "gui/release_dialog.h"
#include "gui/reprojection_prompt.h"
#include "gui/view_window.h"
#include "prompts/project_prompts.h"
#include "prompts/tool_prompts.h"

namespace velmora {

void frmmain::run_cone_command() {
    const auto started = std::chrono::steady_clock::now();
    const command_status status = velmora::run_cone_command(state_, *ui_);
    already_shown(status);
    // A written result opens in the Map window.
    if (status == command_status::done)
        if (map_entries* maps = map_entries_of(*this))
            maps->after_run(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

void frmmain::mnu_border_command() { already_shown(command_border(state_, *ui_)); }

void frmmain::mnu_bot_cliff_command() { already_shown(command_cliff_bottom(state_, *ui_)); }

void frmmain::menu_erase_command() { adopt_window(open_eraser_window(this, *ui_)); }

void frmmain::mnu_change_fromat_command() {
    state_.ask_reprojection = [this](const grid_header& h) { return ask_reprojection(*ui_, h); };
    already_shown(command_change_format(state_, *ui_));
}

void frmmain::menu_cone_enveloppe_command() { already_shown(cone_envelope_command(state_, *ui_)); }

void frmmain::mnu_cutoff_command() { already_shown(command_cutoff(state_, *ui_)); }

void frmmain::reach_angle_map_command() {
    already_shown(reach_angle_command(state_, *ui_, default_lowest_slope));
}

void frmmain::release_areas_tool_command() {
    already_shown(release_areas_from_window(this, state_, *ui_));
}

void frmmain::hazard_tool_command() {
    const auto classes = hazard_prompts(state_, *ui_);
    if (!classes) return;
    map_request request;
    request.result = *classes;
    request.dem = state_.parameters.dem_file_name;
    request.sources = state_.parameters.source_file_name;
    request.quantity = map_quantity::hazard;
    request.title = "Rockfall hazard";
    adopt_window(open_map_window(this, *ui_, request));
}

void frmmain::Mnu_view_command() { adopt_window(open_view_window(this, *ui_)); }

}  // namespace velmora
