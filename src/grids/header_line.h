#pragma once
#include <string>

#include "grids/field_scanner.h"

namespace velmora {

// The fields of one header line: how many there are and the first two
// (empty when absent or too long to be a number or a keyword).
struct header_line {
    int count = 0;
    std::string first;
    std::string second;
};

// Reads the next line of the file into line. Answers line_end when a line
// was read, end_of_file when the file holds no more lines, read_error on a fault.
field_scanner::token read_header_line(field_scanner& file, header_line& line);

// Passes over the next line; false when the file holds no more lines.
[[nodiscard]] bool skip_line(field_scanner& file);

}  // namespace velmora
