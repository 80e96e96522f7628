#pragma once
#include <string>

#include "viewers/grid_rendering.h"

namespace velmora::cli {

// Writes a grid picture as an 8-bit palette PNG. Answers an empty text on
// success, else the reason it failed. The file is written to a temporary
// beside the target and renamed over it only when complete.
std::string write_png(const grid_picture& picture, const std::string& path);

// Whether libpng writes a picture of this many pixels, checked before a
// picture is drawn so that a refused one is never built in memory.
[[nodiscard]] bool png_size_allowed(long long width, long long height);
// The refusal of a picture of this size.
std::string png_size_refusal(long long width, long long height);

}  // namespace velmora::cli
