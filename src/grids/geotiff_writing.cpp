#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "grids/gdal_session.h"
#include "grids/grid_layouts.h"
#include "grids/markers.h"
#include "grids/metadata_side_file.h"
#include "platform/row_progress.h"

namespace velmora {
namespace {

constexpr int rows_per_write = 256;

// libtiff reports a full disk as whatever step failed first ("Error fetching
// directory count"): a failure with less room left beside the file than one
// tile of compressed rows is said to be what it most likely is.
std::string write_problem(const std::string& temporary, const std::string& gdal_text) {
    constexpr std::uintmax_t least_room = 1 << 20;
    std::error_code ec;
    const std::filesystem::space_info room =
        std::filesystem::space(std::filesystem::path(temporary).parent_path(), ec);
    if (ec || room.available >= least_room) return gdal_text;
    return std::generic_category().message(ENOSPC) +
           (gdal_text.empty() ? "" : " (" + gdal_text + ")");
}

struct dataset_closer {
    GDALDatasetH dataset = nullptr;
    // GDAL writes what it still holds when the dataset is closed.
    bool close() {
        if (!dataset) return true;
        CPLErrorReset();
        GDALClose(dataset);
        const bool ok = CPLGetLastErrorType() < CE_Failure;
        dataset = nullptr;
        return ok;
    }
    ~dataset_closer() { close(); }
};

// The NODATA value of the band: the header's where the band's type can hold
// it, else the text grids' -9999.
double band_nodata(double nodata, bool whole_numbers) {
    const float single = single_nodata(nodata);
    if (!std::isfinite(single)) return default_nodata;
    if (!whole_numbers) return single;
    const bool fits = std::floor(nodata) == nodata &&
                      nodata >= std::numeric_limits<std::int32_t>::min() &&
                      nodata <= std::numeric_limits<std::int32_t>::max();
    return fits ? nodata : default_nodata;
}

const std::int32_t* row_of(grid_row_source& rows, int r, std::int32_t) { return rows.code_row(r); }
const float* row_of(grid_row_source& rows, int r, float) { return rows.value_row(r); }

// Fills the band from the rows, north row first, empty cells as NODATA.
// False when a row could not be had (its source has said why) or GDAL failed.
template <class T>
bool fill_band(progress_sink& progress, GDALRasterBandH band, grid_row_source& rows,
               const grid_header& header, T nodata, GDALDataType type, const std::string& status,
               bool& row_missing) {
    std::vector<T> chunk;
    const int ncols = header.ncols;
    for (int top = 0; top < header.nrows; top += rows_per_write) {
        const int count = std::min(rows_per_write, header.nrows - top);
        chunk.resize(std::size_t(count) * std::size_t(ncols));
        for (int i = 0; i < count; ++i) {
            const T* from = row_of(rows, header.nrows - 1 - (top + i), nodata);
            if (!from) {
                row_missing = true;
                return false;
            }
            T* to = chunk.data() + std::size_t(i) * std::size_t(ncols);
            for (int c = 0; c < ncols; ++c) to[c] = is_empty_value(from[c]) ? nodata : from[c];
        }
        if (GDALRasterIO(band, GF_Write, 0, top, ncols, count, chunk.data(), ncols, count, type, 0,
                         0) != CE_None)
            return false;
        // The rows written fill whole blocks (256 high): they go to the file
        // now, in the order GDAL would flush them at the end, so a grid too
        // large for the memory (a run cut into tiles) is written in bounded
        // memory.
        if (GDALFlushRasterCache(band) != CE_None) return false;
        if (header.nrows > 1)
            progress.show_progress(
                status, rounded_row_position(std::min(top + count, header.nrows - 1), header.nrows),
                true);
    }
    return true;
}

}  // namespace

outcome write_geotiff_layout(progress_sink& progress, const grid_header& header,
                             grid_output& output, grid_row_source& rows, const std::string& status,
                             bool cloud_optimised, const grid_metadata& metadata) {
    auto refuse = [](const std::string& problem) {
        return outcome::refused(problem, display_after::ended);
    };
    const std::string& path = output.temporary_path();
    if (path.empty()) return refuse("A GeoTIFF cannot be written to a device or a pipe!");

    gdal_session gdal;
    const bool whole = rows.in_codes();
    const GDALDataType type = whole ? GDT_Int32 : GDT_Float32;
    const double nodata = band_nodata(header.nodata, whole);
    // The lattice's outer north-west corner and the cell size, north-up.
    double transform[6] = {header.xmin - header.dx * 0.5, header.dx, 0,
                           header.ymax + header.dy * 0.5, 0,         -header.dy};

    // A COG is copied from a finished raster; a plain GeoTIFF is written in
    // place. Each tile is compressed on its own, so GDAL compresses them on
    // all cores and writes them in the same order: the same bytes.
    const char* tiff_options[] = {"TILED=YES", "COMPRESS=DEFLATE", "BIGTIFF=IF_SAFER",
                                  "NUM_THREADS=ALL_CPUS", nullptr};
    const char* cog_options[] = {"COMPRESS=DEFLATE", "BIGTIFF=IF_SAFER", "NUM_THREADS=ALL_CPUS",
                                 nullptr};
    GDALDriverH driver = GDALGetDriverByName(cloud_optimised ? "MEM" : "GTiff");
    if (!driver) return refuse("GDAL has no GeoTIFF driver!");
    dataset_closer made{GDALCreate(driver, cloud_optimised ? "" : path.c_str(), header.ncols,
                                   header.nrows, 1, type,
                                   cloud_optimised ? nullptr : const_cast<char**>(tiff_options))};
    if (!made.dataset) return refuse(write_problem(path, gdal.last_error()));
    GDALSetGeoTransform(made.dataset, transform);
    if (!header.coordinate_system.empty())
        GDALSetProjection(made.dataset, header.coordinate_system.c_str());
    if (!metadata.empty()) {
        char** records = metadata_list_of(metadata);
        const CPLErr set = GDALSetMetadata(made.dataset, records, metadata_domain);
        CSLDestroy(records);
        if (set != CE_None) return refuse(gdal.last_error());
    }
    GDALRasterBandH band = GDALGetRasterBand(made.dataset, 1);
    GDALSetRasterNoDataValue(band, nodata);
    bool row_missing = false;
    const bool filled =
        whole ? fill_band(progress, band, rows, header, static_cast<std::int32_t>(nodata), type,
                          status, row_missing)
              : fill_band(progress, band, rows, header, static_cast<float>(nodata), type, status,
                          row_missing);
    if (row_missing) return outcome::stopped();
    if (!filled) return refuse(write_problem(path, gdal.last_error()));

    if (cloud_optimised) {
        GDALDriverH cog = GDALGetDriverByName("COG");
        if (!cog) return refuse("GDAL has no COG driver!");
        dataset_closer copy{GDALCreateCopy(cog, path.c_str(), made.dataset, FALSE,
                                           const_cast<char**>(cog_options), nullptr, nullptr)};
        if (!copy.dataset || !copy.close()) return refuse(write_problem(path, gdal.last_error()));
    } else if (!made.close()) {
        return refuse(write_problem(path, gdal.last_error()));
    }
    std::error_code ec;
    output.count_written_elsewhere(std::filesystem::file_size(path, ec));
    return {};
}

}  // namespace velmora
