#include "grids/grid_reading.h"

#include "grids/coordinate_system.h"
#include "grids/esri_reading.h"
#include "grids/field_scanner.h"
#include "grids/gdal_reading.h"
#include "grids/grid_format.h"
#include "grids/grid_header_reading.h"
#include "grids/grid_messages.h"
#include "grids/surfer_reading.h"

namespace velmora {

[[nodiscard]] bool read_grid(platform& ui, value_grid& values, grid_header& header,
                             const std::string& display_name, const std::string& path,
                             const grid_read_options& options) {
    // Rasters that are not our text grids go through GDAL, by their ending
    // or, for other names, by their content.
    const int format = grid_format_of(path);
    if (format == geotiff_format || (format == unknown_format && looks_binary(path)))
        return read_gdal_grid(ui, path, display_name, header, values) == 0;
    field_scanner surfer_file;
    int accepted = surfer_format;
    if (!read_grid_header(ui, path, header, surfer_file, accepted)) return false;

    // Every cell is read or the grid is released.
    if (!values.try_resize_uncleared(header.nrows, header.ncols)) {
        ui.show_message(grid_messages::not_enough_memory, message_icon::none);
        return false;
    }
    const bool read =
        accepted == surfer_format
            ? read_surfer_data(ui, header, values, surfer_file, display_name, options) == 0
            : read_esri_data(ui, header, values, display_name, options) == 0;
    if (read) header.coordinate_system = coordinate_system_beside(path);
    return read;
}

}  // namespace velmora
