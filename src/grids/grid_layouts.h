#pragma once
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "grids/grid_metadata.h"
#include "grids/grid_output.h"
#include "grids/grid_row_source.h"
#include "grids/text_grid_rows.h"
#include "platform/outcome.h"

namespace velmora {

// The line layouts of the two formats, used by write_grid once the output is
// open and the status shows "Save file: ". Each is refused when the range
// check refused a coded grid or a row could not be had (nothing more
// written; the row source has said why); faults of the output itself are
// left in output.failed(). Values are written with value_decimals decimals. The rows
// of a source whose rows are at hand are formatted as `threads` says; the
// bytes are the same.
outcome write_esri_layout(progress_sink& progress, const grid_header& header, grid_output& output,
                          grid_row_source& rows, const std::string& status, int value_decimals,
                          const text_row_threads& threads = {});
outcome write_surfer_layout(progress_sink& progress, const grid_header& header, grid_output& output,
                            grid_row_source& rows, const std::string& status, int value_decimals,
                            bool surfer_blanks = false, const text_row_threads& threads = {});

// The GeoTIFF layout, written by GDAL into the output's temporary from the
// rows asked for top row first: tiled and DEFLATE-compressed (or a
// cloud-optimised GeoTIFF through GDAL's COG driver), Float32 values as
// computed or Int32 codes, empty cells as the band's NODATA, the coordinate
// system and the metadata records inside. Refused when GDAL failed (its
// message, the display ended after it) or a row could not be had.
outcome write_geotiff_layout(progress_sink& progress, const grid_header& header,
                             grid_output& output, grid_row_source& rows, const std::string& status,
                             bool cloud_optimised, const grid_metadata& metadata = {});

// Coded grids are written only when both limits lie strictly inside
// (-32700, 32000).
[[nodiscard]] bool codes_in_range(const grid_header& header);

// nodata as the single-precision number the writers compare and write;
// beyond the float range it saturates to infinity.
float single_nodata(double nodata);

}  // namespace velmora
