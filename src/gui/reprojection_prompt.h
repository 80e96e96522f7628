#pragma once
#include "grids/grid_header.h"
#include "grids/grid_reprojection.h"
#include "platform/platform.h"

namespace velmora {

// Tools > "Change format file" on a grid in degrees: asks for the projected
// system to write it in (the UTM zone of its centre proposed) and for the
// resampling (bilinear for elevations, nearest for a source point grid).
// No target when the user keeps the degrees or cancels.
reprojection_request ask_reprojection(platform& ui, const grid_header& header);

}  // namespace velmora
