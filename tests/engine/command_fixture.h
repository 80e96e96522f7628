#pragma once
#include <string>
#include <vector>

#include "commands/program_state.h"
#include "platform/scripted_platform.h"
#include "project/field_reactions.h"
#include "support/temp_dir.h"

namespace velmora::testing {

// The main window's state with its files in a fresh folder, and the scripted
// platform a command talks to.
struct command_fixture {
    using event = scripted_platform::event;

    temp_dir dir;
    program_state state;
    scripted_platform ui;

    // The window as the user leaves it: the DEM and the sources written and
    // picked, the output file picked, a cone slope of 30, the given output
    // type, no limit angle, all source cells used.
    void pick(const std::string& dem, const std::string& sources, const std::string& output,
              int output_type) {
        window_fields& f = state.fields;
        f.name_mnt_file = dir.write("dem.asc", dem);
        f.Name_source_file = dir.write("src.asc", sources);
        f.Name_output_file = output;
        f.Cone_slope = "30";
        option_results_clicked(f, state.parameters, output_type);
        opt_angle_clicked(f, state.parameters, 0);
        all_value_clicked(f, state.parameters, 1);
    }

    std::vector<std::string> progress_texts() const {
        std::vector<std::string> texts;
        for (const event& e : ui.events())
            if (e.what == event::kind::progress) texts.push_back(e.text);
        return texts;
    }
    bool showed(const std::string& text) const {
        for (const std::string& t : progress_texts())
            if (t == text) return true;
        return false;
    }
};

}  // namespace velmora::testing
