/*
 * Computes a viewer's zoom factor, either fitted to a frame or moved by wheel steps, with both
 * results held to the same limits.
 */
#include "viewers/viewer_zoom.h"

#include <algorithm>
#include <cmath>

namespace velmora {

double fitted_zoom(int picture_width, int picture_height, int frame_width, int frame_height) {
    if (picture_width <= 0 || picture_height <= 0 || frame_width <= 0 || frame_height <= 0)
        return 1;
    // The tighter side decides: 300 x 600 in a 600 x 600 frame gives 1.
    const double zoom = std::min(static_cast<double>(frame_width) / picture_width,
                                 static_cast<double>(frame_height) / picture_height);
    return std::clamp(zoom, smallest_zoom, largest_zoom);
}

double stepped_zoom(double zoom, double steps) {
    return std::clamp(zoom * std::pow(1.25, steps), smallest_zoom, largest_zoom);
}

}  // namespace velmora
