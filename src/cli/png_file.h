#pragma once
#include <string>

#include "viewers/grid_rendering.h"

namespace velmora::cli {

// Writes a grid picture as an 8-bit palette PNG. Answers an empty text on
// success, else the reason it failed. The file is written to a temporary
// beside the target and renamed over it only when complete.
std::string write_png(const grid_picture& picture, const std::string& path);

}  // namespace velmora::cli
