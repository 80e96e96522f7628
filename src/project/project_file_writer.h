#pragma once
#include <string>
#include <utility>
#include <vector>

#include "project/project_parameters.h"

namespace velmora {

// The key and value of each line a project file holds, in the order they are
// written: the comment when not empty, the three paths, the choices and the
// cone slope always, the angles for a limited angle option, the factors and
// the value method for velocity and energies.
std::vector<std::pair<std::string, std::string>> project_entries(
    const project_parameters& parameters);

// The whole file: each entry as key, TAB, value, CR LF. A path read from a
// project file is written as the file spelled it (a relative path stays
// relative) while it still names the same file.
std::string project_file_text(const project_parameters& parameters);

}  // namespace velmora
