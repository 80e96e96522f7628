#include "grids/gdal_raster.h"

#include <cpl_conv.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "grids/coordinate_system.h"
#include "grids/data_bytes.h"
#include "grids/grid_messages.h"
#include "grids/local_path.h"
#include "grids/markers.h"
#include "grids/metre_units.h"
#include "platform/file_dialogs.h"
#include "platform/row_progress.h"

namespace velmora {
namespace {

namespace text = grid_messages;

// The formats a DEM or a source grid comes in. Formats that refer to other
// files or to the network (VRT, /vsicurl/) are not opened: a hostile file
// could otherwise make the program read whatever it names.
const char* const raster_drivers[] = {"GTiff", "COG",   "HFA",      "EHdr",    "ENVI",
                                      "GSBG",  "GS7BG", "GPKG",     "USGSDEM", "SRTMHGT",
                                      "BT",    "XYZ",   "PCRaster", "ISG",     nullptr};

// No stream of the compressions a GeoTIFF uses for DEMs inflates by more
// than this; a raster that declares more cells than its file could hold at
// that ratio is refused before anything is allocated.
constexpr double largest_inflation = 4096;

// Rows read from GDAL in one request: 256, or whole blocks of the file when
// its blocks are lower.
constexpr int least_rows_per_read = 256;

}  // namespace

void place_lattice(const double t[6], std::int32_t ncols, std::int32_t nrows, grid_header& header) {
    // The record of an ESRI grid with this lower-left corner and cell size.
    const double dx = t[1];
    const double dy = -t[5];
    const double xll = t[0];
    const double yll = t[3] - double(nrows) * dy;
    header.tag = "DSAA";
    header.ncols = ncols;
    header.nrows = nrows;
    header.dx = dx;
    header.dy = dy;
    header.xmax = header.ncols * dx + xll - dx * 0.5;
    header.ymax = header.nrows * dy + yll - dy * 0.5;
    header.xmin = xll + dx * 0.5;
    header.ymin = yll + dy * 0.5;
}

gdal_raster::~gdal_raster() {
    if (dataset_) GDALClose(dataset_);
}

std::string gdal_raster::open(const std::string& path, grid_header& header) {
    if (names_no_local_file(path))
        return "not a file on this computer (GDAL's virtual and network paths are not read)!";
    {
        // A tiled GeoTIFF's tiles are decoded on all cores: GDAL takes the
        // number of threads when it opens the file, from this thread's setting.
        const char* before = CPLGetThreadLocalConfigOption("GDAL_NUM_THREADS", nullptr);
        const std::string kept = before ? before : "";
        CPLSetThreadLocalConfigOption("GDAL_NUM_THREADS", "ALL_CPUS");
        dataset_ = GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, raster_drivers,
                              nullptr, nullptr);
        CPLSetThreadLocalConfigOption("GDAL_NUM_THREADS", before ? kept.c_str() : nullptr);
    }
    if (!dataset_) {
        const std::string why = gdal_.last_error();
        return "not a raster GDAL can read" + (why.empty() ? "" : " (" + why + ")") + "!";
    }
    const int bands = GDALGetRasterCount(dataset_);
    if (bands != 1)
        return "the raster has " + std::to_string(bands) +
               " bands; only single-band rasters are read!";
    band_ = GDALGetRasterBand(dataset_, 1);
    if (GDALDataTypeIsComplex(GDALGetRasterDataType(band_)))
        return "the raster's values are complex numbers!";

    // The declared size, checked before anything is allocated.
    const std::int64_t ncols = GDALGetRasterXSize(dataset_);
    const std::int64_t nrows = GDALGetRasterYSize(dataset_);
    if (ncols < 1 || nrows < 1) return text::esri_size_below_one;
    const std::int64_t cells = ncols * nrows;
    if (cells > std::numeric_limits<std::int32_t>::max()) return text::too_many_cells;
    const double bytes = double(cells) * GDALGetDataTypeSizeBytes(GDALGetRasterDataType(band_));
    if (bytes > double(data_bytes_of(path)) * largest_inflation) return text::file_too_small;

    double t[6] = {};
    if (GDALGetGeoTransform(dataset_, t) != CE_None)
        return "the raster has no geotransform to place it!";
    if (t[2] != 0 || t[4] != 0) return "the raster is rotated (not north-up)!";
    if (!(t[1] > 0) || !(t[5] < 0) || !std::isfinite(t[0]) || !std::isfinite(t[3]))
        return "the raster is not north-up (its rows must run from north to south)!";

    place_lattice(t, static_cast<std::int32_t>(ncols), static_cast<std::int32_t>(nrows), header);
    header.file_name = path;
    int has_nodata = 0;
    const double nodata = GDALGetRasterNoDataValue(band_, &has_nodata);
    // A NODATA that is not finite (NaN is common in float rasters) becomes
    // the text grids' -9999.
    nan_nodata_ = has_nodata && std::isnan(nodata);
    if (has_nodata && !nan_nodata_) {
        // The NODATA as the cells come in single precision: converted as
        // GDAL converts them (a Float64 NODATA beyond the float range
        // becomes an infinity).
        GDALCopyWords(&nodata, GDT_Float64, 0, &nodata_cell_, GDT_Float32, 0, 1);
    }
    header.nodata = has_nodata && std::isfinite(nodata) ? nodata : default_nodata;
    // Cells that hold the NODATA are rewritten when the header keeps another
    // float for it (a NODATA beyond the float range or infinite), and kept
    // from the scaling.
    nodata_value_ = has_nodata && !nan_nodata_;
    rewrite_nodata_ = nodata_value_ && nodata_cell_ != cell_nodata(header.nodata);
    // A mask of the file's own (GeoTIFF's internal mask, a .msk beside it)
    // empties its cells; the masks GDAL derives from NODATA add nothing.
    if (!(GDALGetMaskFlags(band_) & (GMF_ALL_VALID | GMF_NODATA))) mask_ = GDALGetMaskBand(band_);
    header.last_header_line = has_nodata ? 5 : 4;
    const char* wkt = GDALGetProjectionRef(dataset_);
    header.coordinate_system = wkt && *wkt ? coordinate_system_from(wkt) : "";
    if (header.coordinate_system.empty()) {
        const outcome beside = read_coordinate_system_beside(path, header.coordinate_system);
        if (!beside.ok()) return beside.reason();
    }
    take_lattice_in_metres(header);

    // Values in metres: the band's scale and offset (an Int16 DEM in
    // decimetres has a scale of 0.1), then its unit or its vertical system's.
    int has_scale = 0;
    int has_offset = 0;
    scale_ = GDALGetRasterScale(band_, &has_scale);
    offset_ = GDALGetRasterOffset(band_, &has_offset);
    if (!has_scale || !std::isfinite(scale_)) scale_ = 1;
    if (!has_offset || !std::isfinite(offset_)) offset_ = 0;
    const char* unit = GDALGetRasterUnitType(band_);
    length_unit vertical = unit_named(unit ? unit : "");
    if (vertical.is_metre()) vertical = vertical_unit_of(header.coordinate_system);
    if (!vertical.is_metre()) header.vertical_unit_converted = vertical.name;
    metres_per_value_ = vertical.metres;
    rescaled_ = scale_ != 1 || offset_ != 0 || metres_per_value_ != 1;

    int block_cols = 0;
    int block_rows = 0;
    GDALGetBlockSize(band_, &block_cols, &block_rows);
    if (block_rows > 0) {
        block_rows_ = block_rows;
        if (block_rows < least_rows_per_read)
            rows_per_read_ = (least_rows_per_read + block_rows - 1) / block_rows * block_rows;
    }
    return "";
}

std::string gdal_raster::read_rows(progress_sink& progress, const std::string& status,
                                   const grid_header& header, std::int32_t first_row,
                                   std::int32_t last_row, value_grid& values, float& zmin,
                                   float& zmax) {
    const float replacement = cell_nodata(header.nodata);
    const int ncols = header.ncols;
    zmax = -1E9f;
    zmin = 1E10f;
    std::vector<float> chunk;
    std::vector<std::uint8_t> masked;
    // GDAL's lines run from the north; row 0 of the grid is the southern one.
    const int first_line = header.nrows - 1 - last_row;
    const int end_line = header.nrows - first_row;
    for (int top = first_line; top < end_line;) {
        // Requests end on the file's block boundaries.
        const int count = std::min((top / rows_per_read_ + 1) * rows_per_read_, end_line) - top;
        chunk.resize(std::size_t(count) * std::size_t(ncols));
        if (GDALRasterIO(band_, GF_Read, 0, top, ncols, count, chunk.data(), ncols, count,
                         GDT_Float32, 0, 0) != CE_None)
            return "the raster's values cannot be read (" + gdal_.last_error() + ")!";
        if (mask_) {
            masked.resize(chunk.size());
            if (GDALRasterIO(mask_, GF_Read, 0, top, ncols, count, masked.data(), ncols, count,
                             GDT_Byte, 0, 0) != CE_None)
                return "the raster's mask cannot be read (" + gdal_.last_error() + ")!";
        }
        // Once a request ends on a block boundary its decoded blocks are not
        // needed again: a band of a grid too large for the memory is read
        // without GDAL's cache growing beside it.
        if ((top + count) % block_rows_ == 0) GDALFlushRasterCache(band_);
        for (int i = 0; i < count; ++i) {
            float* cells_of_row = values.row(header.nrows - 1 - (top + i) - first_row);
            const std::size_t line = std::size_t(i) * std::size_t(ncols);
            float* from = chunk.data() + line;
            // Most rasters need none of this: the plain loop below stays as fast.
            if (mask_ || rewrite_nodata_ || rescaled_) {
                for (int c = 0; c < ncols; ++c) {
                    float& v = from[c];
                    if ((nan_nodata_ && std::isnan(v)) || (nodata_value_ && v == nodata_cell_) ||
                        (mask_ && masked[line + std::size_t(c)] == 0))
                        v = replacement;
                    else if (rescaled_)
                        v = static_cast<float>((static_cast<double>(v) * scale_ + offset_) *
                                               metres_per_value_);
                }
            }
            for (int c = 0; c < ncols; ++c) {
                float v = from[c];
                if (std::isnan(v) && nan_nodata_) v = replacement;
                if (!std::isfinite(v)) return text::value_not_finite;
                cells_of_row[c] = v;
                if (v > zmax) zmax = v;
                if (v < zmin) zmin = v;
            }
        }
        top += count;
        if (top < end_line)
            progress.show_progress(
                status, rounded_row_position(header.nrows - 1 - top, header.nrows), true);
    }
    return "";
}

outcome refuse_gdal_file(const std::string& path, const std::string& problem, value_grid& values) {
    values.release();
    return outcome::refused(file_name_of(path) + ": " + problem, display_after::emptied);
}

outcome read_raster_rows(progress_sink& progress, gdal_raster& raster, const std::string& path,
                         const std::string& display_name, grid_header& header, value_grid& values,
                         std::int32_t first_row, std::int32_t last_row) {
    if (!values.try_resize(last_row - first_row + 1, header.ncols, 0.0f)) {
        values.release();
        return outcome::refused(text::not_enough_memory);
    }
    const std::string status = "Read: " + display_name;
    progress.show_progress(status, 0, true);
    float zmin = 0;
    float zmax = 0;
    if (const std::string problem =
            raster.read_rows(progress, status, header, first_row, last_row, values, zmin, zmax);
        !problem.empty())
        return refuse_gdal_file(path, problem, values);
    header.zmax = zmax;
    header.zmin = zmin;
    progress.show_progress("", 0, true);
    return {};
}

}  // namespace velmora
