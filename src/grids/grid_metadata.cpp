/*
 * Fetches a grid's metadata records by one of two routes: through GDAL from inside a raster, or
 * from the XML side file next to a text grid. Both routes fill the same list and report failure as
 * a sentence in error. The key test stands apart from reading, which does not apply it.
 */
#include "grids/grid_metadata.h"

#include <cpl_string.h>
#include <gdal.h>

#include "grids/gdal_reading.h"
#include "grids/gdal_session.h"
#include "grids/grid_format.h"
#include "grids/metadata_side_file.h"
#include "grids/small_file_reading.h"

namespace velmora {
namespace {

constexpr std::size_t longest_key = 200;

bool read_inside(const std::string& path, grid_metadata& metadata, std::string& error) {
    gdal_session gdal;
    GDALDatasetH dataset =
        GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (!dataset) {
        error = "The grid " + path + " cannot be read: " + gdal.last_error() + "!";
        return false;
    }
    // GDAL returns a null-terminated list owned by the dataset, or null when the domain has no
    // records; the loop condition covers both. The records must be copied before GDALClose.
    for (char** record = GDALGetMetadata(dataset, metadata_domain); record && *record; ++record) {
        char* key = nullptr;
        // The key is a fresh allocation that CPLFree must release, while value points into the
        // record itself.
        const char* value = CPLParseNameValue(*record, &key);
        if (key && value) metadata.push_back({key, value});
        CPLFree(key);
    }
    GDALClose(dataset);
    return true;
}

}  // namespace

bool is_metadata_key(const std::string& key) {
    if (key.empty() || key.size() > longest_key) return false;
    for (char c : key) {
        // Spelled-out ranges do not depend on the locale, and bytes of accented letters fail.
        // "dem.v2" passes, "a=b" does not.
        const bool fits = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!fits) return false;
    }
    return true;
}

std::string metadata_side_file_path(const std::string& grid_path) { return grid_path + ".aux.xml"; }

bool read_grid_metadata(const std::string& grid_path, grid_metadata& metadata, std::string& error) {
    // Cleared first, so a grid without a side file gives an empty list and not the caller's old
    // records.
    metadata.clear();
    const int format = grid_format_of(grid_path);
    // The content is looked at only when the ending says nothing; a name ending in .asc or .grd
    // goes straight to its side file.
    if (format == geotiff_format || (format == unknown_format && looks_binary(grid_path)))
        return read_inside(grid_path, metadata, error);
    const std::string side = metadata_side_file_path(grid_path);
    const small_file file = read_small_file(side, largest_metadata_side_file);
    // A missing side file is the normal case of a grid without metadata, not an error.
    if (file.outcome == small_file::state::missing) return true;
    if (file.outcome != small_file::state::read) {
        error = "The metadata file " + side +
                " cannot be read: " + file.problem(largest_metadata_side_file) + "!";
        return false;
    }
    std::string problem;
    if (!parse_metadata_side_file(file.text, metadata, problem)) {
        error = "The metadata file " + side + " is not a GDAL side file: " + problem + "!";
        return false;
    }
    return true;
}

}  // namespace velmora
