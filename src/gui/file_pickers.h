#pragma once
#include "commands/program_state.h"
#include "platform/platform.h"

namespace velmora {

// The "Change" buttons beside the three file labels. The dialog proposes the
// current name and its choice goes straight into the parameter; an input file
// that does not exist is reported and its label keeps the old path. The
// output file may be new, so it is shown as chosen, unless its folder is not
// there. A file picked inside the project's folder is saved relative to it.
void pick_dem_file(program_state& state, platform& ui);
void pick_source_file(program_state& state, platform& ui);
void pick_output_file(program_state& state, platform& ui);

// How the project file spells a path picked now: relative to the project's
// folder when inside it, else whole.
std::string picked_spelling(const program_state& state, const std::string& path);

inline constexpr const char* grid_file_filter =
    "File (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*";

}  // namespace velmora
