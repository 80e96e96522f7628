#pragma once
#include <QByteArray>
#include <string>

#include "tools/reach_validation.h"

namespace velmora {

// The picture of a validation, width x height pixels: on the left the ROC
// curve (hit rate over false-alarm rate, one point a slope, the chance
// diagonal), on the right the TSS and the hit rate over the cone slope, the
// best slope marked. Needs a running QGuiApplication (offscreen_gui).
QByteArray validation_plot_png(const validation_summary& s, int width = 1200, int height = 520);

// Writes the plot as PNG to path through a temporary renamed over it. An
// empty text when written, else a message naming the file and the problem.
std::string write_validation_plot(const validation_summary& s, const std::string& path);

}  // namespace velmora
