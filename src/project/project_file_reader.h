#pragma once
#include <string>
#include <string_view>

#include "project/project_parameters.h"

namespace velmora {

struct project_reading {
    bool complete = false;
    std::string message;  // why the reading stopped; the caller appends the path
};

// Reads the content of a project file into the parameters, which the caller
// has reset with Close. Keys may come in any order and in any letter case; a
// later line overrides an earlier one and unknown keys are skipped. Lines end
// in CR LF or LF; a UTF-8 byte order mark is skipped. Relative paths are
// taken from the folder of project_file_name. Each value is stored before its
// range is tested, so a rejected value stays in its parameter. The reading
// stops at the first faulty line, and also at the end when the file left the
// output type, the angle option or (for velocity and energies) the value
// method unset.
project_reading read_project_text(std::string_view content, const std::string& project_file_name,
                                  project_parameters& parameters);

}  // namespace velmora
