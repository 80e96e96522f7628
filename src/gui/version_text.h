#pragma once
#include <string>
#include <string_view>

namespace velmora {

// "Version " followed by the major and minor numbers of a version such as
// "1.0.0": "Version 1.0".
std::string version_caption(std::string_view version);

// The caption for this program's own version.
std::string version_caption();

// The credits line and the contact block of the splash and About windows.
inline constexpr const char* credits_text =
    "Cone (reach-angle) method for rockfall propagation maps.";
inline constexpr const char* contact_text =
    "VELMORA developers\rEngineering geology tools\rdev@velmora.local";

}  // namespace velmora
