#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "project/project_parameters.h"

namespace velmora {

// The key and value of each printed line, top to bottom: the project file's
// name, then the parameters in the order and under the conditions of the
// project file. A DEM's coordinate system, when it names one, follows the
// DEM's line as "Coordinate system:".
std::vector<std::pair<std::string, std::string>> print_entries(
    const project_parameters& parameters, const std::string& coordinate_system_name = "");

// Size of a text in the print font, in millimetres.
struct text_size {
    double width = 0;
    double height = 0;
};

// Measures a text in "Arial" 10 pt, bold or regular.
using text_measure = std::function<text_size(const std::string& text, bool bold)>;

// One line of the page, positions in millimetres from the printable area's
// top left corner: the key in bold at key_left, the value at value_left.
struct printed_line {
    std::string key;
    std::string value;
    double top = 0;
    double key_left = 0;
    double value_left = 0;

    bool operator==(const printed_line&) const = default;
};

// Lays the list out on a printable area of width × height millimetres. The
// keys start 7 % of the width in and the first line 7 % of the height down;
// lines are 1.1 heights of "ffhgf" apart; the values start at 1.2 widths of a
// 27-character text from the area's left edge. Both texts are measured once,
// in regular type.
std::vector<printed_line> print_layout(const project_parameters& parameters, double width,
                                       double height, const text_measure& measure,
                                       const std::string& coordinate_system_name = "");

}  // namespace velmora
