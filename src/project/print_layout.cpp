/*
 * Builds the lines of the printed parameter page and gives them their positions. print_entries
 * extends the project file's entries with the project's name and the coordinate system;
 * print_layout then places that list from top to bottom, every line sharing the same two left
 * edges.
 */
#include "project/print_layout.h"

#include <algorithm>

#include "project/project_file_writer.h"

namespace velmora {

std::vector<std::pair<std::string, std::string>> print_entries(
    const project_parameters& parameters, const std::string& coordinate_system_name) {
    std::vector<std::pair<std::string, std::string>> entries = project_entries(parameters);
    if (!coordinate_system_name.empty()) {
        auto dem = std::find_if(entries.begin(), entries.end(),
                                [](const auto& entry) { return entry.first == "DTM_filename:"; });
        // insert puts its element before the iterator, so one step past the DEM's entry places the
        // new line right after it. Without such an entry the iterator is end() and the line goes
        // last.
        if (dem != entries.end()) ++dem;
        entries.insert(dem, {"Coordinate system:", coordinate_system_name});
    }
    entries.insert(entries.begin(), {"Project file name:", parameters.project_file_name});
    return entries;
}

std::vector<printed_line> print_layout(const project_parameters& parameters, double width,
                                       double height, const text_measure& measure,
                                       const std::string& coordinate_system_name) {
    double key_left = 0.07 * width;
    double top = 0.07 * height;
    double step = 1.1 * measure("ffhgf", false).height;
    double value_left = 1.2 * measure("123456789101234567891012345", false).width;

    std::vector<printed_line> lines;
    for (auto& [key, value] : print_entries(parameters, coordinate_system_name)) {
        // The first line keeps the starting position. For a height of 200 and a measured text
        // height of 4, the tops are 14, 18.4, 22.8 and so on.
        if (!lines.empty()) top += step;
        lines.push_back({key, value, top, key_left, value_left});
    }
    return lines;
}

}  // namespace velmora
