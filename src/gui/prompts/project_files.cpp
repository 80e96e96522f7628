/*
 * Relates the project's own files to the files a tool reads and writes. The project file, the DEM
 * and the source grid count as inputs to protect, and a name still empty is left out.
 */
#include "prompts/project_files.h"

#include <filesystem>

#include "commands/output_checks.h"

namespace velmora {

std::string proposed_beside_project(const program_state& state, const std::string& name) {
    const std::filesystem::path project(state.parameters.project_file_name);
    // Without a folder in the project's name, or without a name, the proposal is empty.
    if (!project.has_parent_path()) return {};
    return (project.parent_path() / name).string();
}

outcome output_apart_from_project(const program_state& state, const std::string& output) {
    const project_parameters& p = state.parameters;
    // The first refusal ends the loop, so one message comes back.
    for (const std::string* input : {&p.project_file_name, &p.dem_file_name, &p.source_file_name}) {
        if (input->empty()) continue;
        outcome said = output_apart_from_input(*input, output);
        if (!said.ok()) return said;
    }
    return {};
}

// The caller's inputs keep their places; the project's files follow them.
std::vector<std::string> with_project_files(const program_state& state,
                                            std::vector<std::string> inputs) {
    const project_parameters& p = state.parameters;
    for (const std::string* file : {&p.project_file_name, &p.dem_file_name, &p.source_file_name})
        if (!file->empty()) inputs.push_back(*file);
    return inputs;
}

}  // namespace velmora
