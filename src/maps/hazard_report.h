#pragma once
#include <QString>
#include <string>

#include "platform/platform.h"

namespace velmora {

// The report's section on a hazard class grid (velmora-cli hazard): the
// matrix it was classed by, the area of each class in m² and ha, the release
// rate, the slope distribution and the energy thresholds its frequencies
// were made with (from its records), and the caveats. Empty after a message
// on ui naming the file when the grid cannot be read.
struct hazard_section {
    bool read = false;
    QString html;
};
hazard_section hazard_report_section(platform& ui, const std::string& classes_path);

}  // namespace velmora
