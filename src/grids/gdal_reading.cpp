#include "grids/gdal_reading.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "grids/file_dialogs.h"
#include "grids/gdal_raster.h"
#include "grids/grid_messages.h"

namespace velmora {

bool looks_binary(const std::string& path) {
    // A pipe or a device is read by the text readers only: bytes taken from
    // it here would be lost to them.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    in.read(head, sizeof head);
    const std::streamsize n = in.gcount();
    if (n >= 4 && ((head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0) ||
                   (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42)))
        return true;
    for (std::streamsize i = 0; i < n; ++i)
        if (head[i] == 0) return true;
    return false;
}

int read_gdal_grid(platform& ui, const std::string& path, const std::string& display_name,
                   grid_header& header, value_grid& values) {
    auto refuse = [&](const std::string& problem) {
        return refuse_gdal_file(ui, path, problem, values);
    };
    gdal_raster raster;
    if (const std::string problem = raster.open(path, header); !problem.empty())
        return refuse(problem);
    if (!values.try_resize(header.nrows, header.ncols, 0.0f)) {
        ui.show_message(grid_messages::not_enough_memory, message_icon::none);
        values.release();
        return 1;
    }
    const std::string status = "Read: " + display_name;
    ui.show_progress(status, 0, true);
    float zmin = 0;
    float zmax = 0;
    if (const std::string problem =
            raster.read_rows(ui, status, header, 0, header.nrows - 1, values, zmin, zmax);
        !problem.empty())
        return refuse(problem);
    header.zmax = zmax;
    header.zmin = zmin;
    ui.show_progress("", 0, true);
    return 0;
}

}  // namespace velmora
