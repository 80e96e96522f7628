#include "grids/gdal_window_reading.h"

#include "grids/file_dialogs.h"
#include "grids/gdal_raster.h"
#include "grids/grid_messages.h"

namespace velmora {

int read_gdal_window(platform& ui, const std::string& path, const std::string& display_name,
                     grid_header& header, value_grid& values, std::int32_t first_row,
                     std::int32_t last_row) {
    auto refuse = [&](const std::string& problem) {
        return refuse_gdal_file(ui, path, problem, values);
    };
    gdal_raster raster;
    if (const std::string problem = raster.open(path, header); !problem.empty())
        return refuse(problem);
    if (last_row < first_row) {
        values.resize(0, header.ncols);
        return 0;
    }
    if (first_row < 0 || last_row >= header.nrows) {
        ui.show_message(grid_messages::window_outside, message_icon::none);
        values.release();
        return 1;
    }
    if (!values.try_resize(last_row - first_row + 1, header.ncols, 0.0f)) {
        ui.show_message(grid_messages::not_enough_memory, message_icon::none);
        values.release();
        return 1;
    }
    const std::string status = "Read: " + display_name;
    ui.show_progress(status, 0, true);
    float zmin = 0;
    float zmax = 0;
    if (const std::string problem =
            raster.read_rows(ui, status, header, first_row, last_row, values, zmin, zmax);
        !problem.empty())
        return refuse(problem);
    header.zmax = zmax;
    header.zmin = zmin;
    ui.show_progress("", 0, true);
    return 0;
}

}  // namespace velmora
