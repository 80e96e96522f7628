#include "grids/gdal_reading.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "grids/gdal_raster.h"
#include "platform/file_dialogs.h"

namespace velmora {

bool looks_binary(const std::string& path) {
    // A pipe or a device is read by the text readers only: bytes taken from
    // it here would be lost to them.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    char head[16] = {};
    in.read(head, sizeof head);
    const std::streamsize n = in.gcount();
    if (n >= 4 && ((head[0] == 'I' && head[1] == 'I' && head[2] == 42 && head[3] == 0) ||
                   (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && head[3] == 42)))
        return true;
    // A GeoPackage is an SQLite database, whose header begins with this
    // text and its terminating NUL.
    static constexpr char sqlite_signature[] = "SQLite format 3";
    if (n == sizeof head && std::equal(head, head + sizeof head, sqlite_signature)) return true;
    for (std::streamsize i = 0; i < std::min<std::streamsize>(n, 4); ++i)
        if (head[i] == 0) return true;
    return false;
}

outcome read_gdal_grid(progress_sink& progress, const std::string& path,
                       const std::string& display_name, grid_header& header, value_grid& values) {
    gdal_raster raster;
    if (const std::string problem = raster.open(path, header); !problem.empty())
        return refuse_gdal_file(path, problem, values);
    return read_raster_rows(progress, raster, path, display_name, header, values, 0,
                            header.nrows - 1);
}

}  // namespace velmora
