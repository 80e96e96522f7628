#pragma once
#include "commands/program_state.h"
#include "platform/platform.h"

namespace velmora {

// The "Change" buttons beside the three file labels. The dialog proposes the
// current name and its choice goes straight into the parameter; an input file
// that does not exist is reported and its label keeps the old path. The
// output file may be new, so it is shown as chosen.
void pick_dem_file(program_state& state, platform& ui);
void pick_source_file(program_state& state, platform& ui);
void pick_output_file(program_state& state, platform& ui);

inline constexpr const char* grid_file_filter =
    "File (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*";

}  // namespace velmora
