#pragma once
#include <QImage>
#include <QPainter>

#include "maps/map_layout.h"
#include "maps/prepared_map.h"

namespace velmora {

// How the cells reach the device: page_pixels lays one image pixel on every
// page pixel of the frame (a PNG, exact to the pixel), cells one image pixel
// a cell stretched over the frame (PDF, SVG and the window, which zooms).
enum class raster_mode { page_pixels, cells };

// The cells' colours (see prepared_map::argb_at), north at the top.
QImage map_raster(const prepared_map& map, const map_layout& layout, raster_mode mode);

// Paints the whole map on the page: white around the frame, the cells
// (transparent where no value and no hillshade), the source outlines, the
// coordinate ticks, the title, the legend, the north arrow, the scale bar
// and the caption.
void paint_map(QPainter& painter, const prepared_map& map, const map_layout& layout,
               raster_mode mode);

// The lowest page position the panel's content reaches (legend, north
// arrow, scale bar and its labels) when the map is drawn with this layout.
double panel_content_bottom(const prepared_map& map, const map_layout& layout);

}  // namespace velmora
