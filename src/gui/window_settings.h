#pragma once
#include <array>
#include <string>
#include <utility>

class QWidget;

namespace velmora {

// The main window's outer position and size, written to the per-user settings
// store (application "VELMORA", section "Settings") when the window closes.
// Each value is a number of twips as the shortest single-precision text.
inline constexpr const char* settings_application = "VELMORA";
inline constexpr const char* settings_section = "Settings";

std::array<std::pair<std::string, std::string>, 4> window_settings_entries(double left, double top,
                                                                           double width,
                                                                           double height);

void write_window_settings(const QWidget& window);

}  // namespace velmora
