#pragma once

namespace velmora {

// Screen pixels a picture pixel in the viewer windows (3 picture pixels a
// cell), kept within these limits.
inline constexpr double smallest_zoom = 1.0 / 64;
inline constexpr double largest_zoom = 256;

// The zoom that shows a picture of the given size whole in the frame, as
// large as fits; 1 when either has no size yet.
double fitted_zoom(int picture_width, int picture_height, int frame_width, int frame_height);

// The zoom after steps of the wheel (a notch 1, negative away), a quarter
// larger each notch.
double stepped_zoom(double zoom, double steps);

}  // namespace velmora
