/*
 * Reads a band of rows from a raster, opening it first so that the header is filled and the file's
 * own faults are reported before the window is judged.
 */
#include "grids/gdal_window_reading.h"

#include "grids/gdal_raster.h"
#include "grids/grid_messages.h"
#include "platform/file_dialogs.h"

namespace velmora {

outcome read_gdal_window(progress_sink& progress, const std::string& path,
                         const std::string& display_name, grid_header& header, value_grid& values,
                         std::int32_t first_row, std::int32_t last_row) {
    gdal_raster raster;
    if (const std::string problem = raster.open(path, header); !problem.empty())
        return refuse_gdal_file(path, problem, values);
    // Tested before the bounds, so rows 0 to -1 succeed with no rows but the header's columns.
    if (last_row < first_row) {
        values.resize(0, header.ncols);
        return {};
    }
    if (first_row < 0 || last_row >= header.nrows) {
        values.release();
        return outcome::refused(grid_messages::window_outside);
    }
    return read_raster_rows(progress, raster, path, display_name, header, values, first_row,
                            last_row);
}

}  // namespace velmora
