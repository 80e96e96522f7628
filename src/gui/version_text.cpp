/*
 * Keeps the first two dotted parts of a version for display; the overload without arguments passes
 * in VELMORA_VERSION, or "1.0" where that macro is not defined.
 */
#include "version_text.h"

namespace velmora {

std::string version_caption(std::string_view version) {
    const auto major_end = version.find('.');
    const std::string_view major = version.substr(0, major_end);
    // A version without a dot gets minor 0: "2" gives "Version 2.0".
    std::string_view minor = "0";
    if (major_end != std::string_view::npos) {
        const std::string_view rest = version.substr(major_end + 1);
        minor = rest.substr(0, rest.find('.'));
    }
    return "Version " + std::string(major) + "." + std::string(minor);
}

std::string version_caption() {
#ifdef VELMORA_VERSION
    return version_caption(VELMORA_VERSION);
#else
    return version_caption("1.0");
#endif
}

}  // namespace velmora
