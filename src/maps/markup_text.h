#pragma once
#include <string>
#include <string_view>

namespace velmora {

// Text made safe to stand between the tags or inside a quoted attribute of
// HTML, SVG or XML: &, <, > and " become their entities, everything else
// (UTF-8 included) stays as it is. Every text written into markup (a title,
// a comment, a file name) goes through it.
std::string markup_text(std::string_view text);

}  // namespace velmora
