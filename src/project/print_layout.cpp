#include "project/print_layout.h"

#include "project/project_file_writer.h"

namespace velmora {

std::vector<std::pair<std::string, std::string>> print_entries(
    const project_parameters& parameters) {
    std::vector<std::pair<std::string, std::string>> entries = project_entries(parameters);
    entries.insert(entries.begin(), {"Project file name:", parameters.project_file_name});
    return entries;
}

std::vector<printed_line> print_layout(const project_parameters& parameters, double width,
                                       double height, const text_measure& measure) {
    double key_left = 0.07 * width;
    double top = 0.07 * height;
    double step = 1.1 * measure("ffhgf", false).height;
    double value_left = 1.2 * measure("123456789101234567891012345", false).width;

    std::vector<printed_line> lines;
    for (auto& [key, value] : print_entries(parameters)) {
        if (!lines.empty()) top += step;
        lines.push_back({key, value, top, key_left, value_left});
    }
    return lines;
}

}  // namespace velmora
