#pragma once
#include <string>
#include <vector>

#include "commands/program_state.h"
#include "platform/outcome.h"

namespace velmora {

// What a Tools dialog proposes for its role: an input dialog the project's
// own DEM or sources, an output dialog a new name beside the project
// ("angles.asc"), never a file another dialog used last.
std::string proposed_beside_project(const program_state& state, const std::string& name);

// Refused, naming both, when a tool's output is the project file, its DEM or
// its source grid (by identity): a tool never writes over the project.
outcome output_apart_from_project(const program_state& state, const std::string& output);

// A tool's inputs with the project file, its DEM and its sources beside
// them: the files a tool's output must not be.
std::vector<std::string> with_project_files(const program_state& state,
                                            std::vector<std::string> inputs);

}  // namespace velmora
