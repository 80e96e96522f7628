#pragma once
#include <QString>
#include <string>

namespace velmora {

// The program's texts break their lines with a carriage return, a line feed
// or both; Qt widgets break them at a line feed.
QString qt_lines(const std::string& text);

}  // namespace velmora
