#pragma once
#include <string>

namespace velmora {

// A warning says that a result was written but may mislead: the reach ends
// on the DEM's frame, nothing beyond the sources is reached, the result was
// made with other parameters than the project now gives. It never changes
// the exit status. Everywhere it is shown as one line that begins with this
// prefix, so that a program reading standard error tells it apart.
inline constexpr const char* warning_prefix = "Warning: ";

// The line a warning's text becomes: the prefix, the text with every line
// end (CR LF, lone CR or LF) as one space, no line feed.
inline std::string warning_line(const std::string& text) {
    std::string line = warning_prefix;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        line += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}

}  // namespace velmora
