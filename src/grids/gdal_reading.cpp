#include "grids/gdal_reading.h"

#include <gdal.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "grids/coordinate_system.h"
#include "grids/data_bytes.h"
#include "grids/file_dialogs.h"
#include "grids/gdal_session.h"
#include "grids/grid_messages.h"
#include "grids/markers.h"
#include "grids/row_gauge.h"

namespace velmora {
namespace {

namespace text = grid_messages;

// The formats a DEM or a source grid comes in. Formats that refer to other
// files or to the network (VRT, /vsicurl/) are not opened: a hostile file
// could otherwise make the program read whatever it names.
const char* const raster_drivers[] = {"GTiff", "COG",      "HFA",     "EHdr",    "ENVI",
                                      "GSBG",  "GS7BG",    "USGSDEM", "SRTMHGT", "BT",
                                      "XYZ",   "PCRaster", "ISG",     nullptr};

// No stream of the compressions a GeoTIFF uses for DEMs inflates by more
// than this; a raster that declares more cells than its file could hold at
// that ratio is refused before anything is allocated.
constexpr double largest_inflation = 4096;

// Rows read from GDAL in one request.
constexpr int rows_per_read = 256;

struct dataset_closer {
    GDALDatasetH dataset;
    ~dataset_closer() {
        if (dataset) GDALClose(dataset);
    }
};

}  // namespace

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
    const std::string name = file_name_of(path);
    auto refuse = [&](const std::string& problem) {
        ui.show_message(name + ": " + problem, message_icon::none);
        values.release();
        ui.show_progress("", 0, true);
        return 1;
    };

    gdal_session gdal;
    dataset_closer open{GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, raster_drivers,
                                   nullptr, nullptr)};
    if (!open.dataset) {
        const std::string why = gdal.last_error();
        return refuse("not a raster GDAL can read" + (why.empty() ? "" : " (" + why + ")") + "!");
    }
    GDALDatasetH dataset = open.dataset;
    const int bands = GDALGetRasterCount(dataset);
    if (bands != 1)
        return refuse("the raster has " + std::to_string(bands) +
                      " bands; only single-band rasters are read!");
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    if (GDALDataTypeIsComplex(GDALGetRasterDataType(band)))
        return refuse("the raster's values are complex numbers!");

    // The declared size, checked before anything is allocated.
    const std::int64_t ncols = GDALGetRasterXSize(dataset);
    const std::int64_t nrows = GDALGetRasterYSize(dataset);
    if (ncols < 1 || nrows < 1) return refuse(text::esri_size_below_one);
    const std::int64_t cells = ncols * nrows;
    if (cells > std::numeric_limits<std::int32_t>::max()) return refuse(text::too_many_cells);
    const double bytes = double(cells) * GDALGetDataTypeSizeBytes(GDALGetRasterDataType(band));
    if (bytes > double(data_bytes_of(path)) * largest_inflation)
        return refuse(text::file_too_small);

    double t[6] = {};
    if (GDALGetGeoTransform(dataset, t) != CE_None)
        return refuse("the raster has no geotransform to place it!");
    if (t[2] != 0 || t[4] != 0) return refuse("the raster is rotated (not north-up)!");
    if (!(t[1] > 0) || !(t[5] < 0) || !std::isfinite(t[0]) || !std::isfinite(t[3]))
        return refuse("the raster is not north-up (its rows must run from north to south)!");

    // The record of an ESRI grid with this lower-left corner and cell size.
    const double dx = t[1];
    const double dy = -t[5];
    const double xll = t[0];
    const double yll = t[3] - double(nrows) * dy;
    header.tag = "DSAA";
    header.file_name = path;
    header.ncols = static_cast<std::int32_t>(ncols);
    header.nrows = static_cast<std::int32_t>(nrows);
    header.dx = dx;
    header.dy = dy;
    header.xmax = header.ncols * dx + xll - dx * 0.5;
    header.ymax = header.nrows * dy + yll - dy * 0.5;
    header.xmin = xll + dx * 0.5;
    header.ymin = yll + dy * 0.5;
    int has_nodata = 0;
    const double nodata = GDALGetRasterNoDataValue(band, &has_nodata);
    // A NaN NODATA (common in float rasters) becomes the text grids' -9999.
    const bool nan_nodata = has_nodata && std::isnan(nodata);
    header.nodata = has_nodata && !nan_nodata ? nodata : default_nodata;
    header.last_header_line = has_nodata ? 5 : 4;
    const char* wkt = GDALGetProjectionRef(dataset);
    header.coordinate_system = wkt && *wkt ? coordinate_system_from(wkt) : "";
    if (header.coordinate_system.empty()) header.coordinate_system = coordinate_system_beside(path);

    if (!values.try_resize(header.nrows, header.ncols, 0.0f)) {
        ui.show_message(text::not_enough_memory, message_icon::none);
        values.release();
        return 1;
    }
    const std::string status = "Read: " + display_name;
    ui.show_progress(status, 0, true);
    const float replacement = static_cast<float>(header.nodata);
    float zmax = -1E9f;
    float zmin = 1E10f;
    std::vector<float> chunk;
    // GDAL's rows run from the north; row 0 of the grid is the southern one.
    for (int top = 0; top < header.nrows; top += rows_per_read) {
        const int count = std::min(rows_per_read, header.nrows - top);
        chunk.resize(std::size_t(count) * std::size_t(ncols));
        if (GDALRasterIO(band, GF_Read, 0, top, header.ncols, count, chunk.data(), header.ncols,
                         count, GDT_Float32, 0, 0) != CE_None)
            return refuse("the raster's values cannot be read (" + gdal.last_error() + ")!");
        for (int i = 0; i < count; ++i) {
            float* cells_of_row = values.row(header.nrows - 1 - (top + i));
            const float* from = chunk.data() + std::size_t(i) * std::size_t(ncols);
            for (int c = 0; c < header.ncols; ++c) {
                float v = from[c];
                if (std::isnan(v) && nan_nodata) v = replacement;
                if (!std::isfinite(v)) return refuse(text::value_not_finite);
                cells_of_row[c] = v;
                if (v > zmax) zmax = v;
                if (v < zmin) zmin = v;
            }
        }
        const int next = top + count;
        if (next < header.nrows)
            ui.show_progress(status, row_gauge(header.nrows - 1 - next, header.nrows), true);
    }
    header.zmax = zmax;
    header.zmin = zmin;
    ui.show_progress("", 0, true);
    return 0;
}

}  // namespace velmora
