/*
 * Warps a grid held in memory into another coordinate system. reproject_grid copies the cells into
 * a GDAL memory raster, asks GDAL for the extent and cell size in the target system, snaps that
 * extent outwards to multiples of the cell size, warps into a second memory raster and copies the
 * result back. Rows are flipped on the way in and out, since the grid's row 0 is the southern one
 * and GDAL's the northern one. The output grid and header stay untouched until the warp has
 * succeeded.
 */
#include "grids/grid_reprojection.h"

#include <cpl_string.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <gdalwarper.h>

#include <cmath>
#include <limits>
#include <vector>

#include "grids/coordinate_system.h"
#include "grids/gdal_raster.h"
#include "grids/gdal_session.h"
#include "grids/markers.h"
#include "platform/file_dialogs.h"

namespace velmora {
namespace {

// Closes a GDAL dataset when it goes out of scope.
struct dataset_closer {
    // The closer owns the handle: a copy of it would close the same dataset twice. A null handle
    // is allowed and left alone.
    GDALDatasetH handle = nullptr;
    ~dataset_closer() {
        if (handle) GDALClose(handle);
    }
};

// Makes a one-band Float32 raster in memory, or returns nullptr when GDAL cannot; the caller must
// close it. t is a GDAL geotransform: west edge, cell width, 0, north edge, 0, negative cell
// height.
GDALDatasetH memory_raster(int cols, int rows, const double t[6], const std::string& wkt,
                           double nodata) {
    GDALDatasetH ds =
        GDALCreate(GDALGetDriverByName("MEM"), "", cols, rows, 1, GDT_Float32, nullptr);
    if (!ds) return nullptr;
    double transform[6] = {t[0], t[1], t[2], t[3], t[4], t[5]};
    GDALSetGeoTransform(ds, transform);
    GDALSetProjection(ds, wkt.c_str());
    GDALSetRasterNoDataValue(GDALGetRasterBand(ds, 1), nodata);
    return ds;
}

}  // namespace

std::optional<resampling> resampling_named(const std::string& name) {
    if (name == "bilinear") return resampling::bilinear;
    if (name == "nearest") return resampling::nearest;
    return std::nullopt;
}

double rounded_cell_size(double suggested) {
    // Written as a negation so that NaN is returned unchanged too, along with zero and negative
    // sizes, for which the logarithm below has no use.
    if (!(suggested > 0) || !std::isfinite(suggested)) return suggested;
    // Number of decimals that leaves two significant digits, negative for sizes of 100 and more.
    // 1234 has floor(log10) 3, so digits is -2 and the scale 100: 12.34 rounds to 12 and gives
    // 1200.
    const int digits = 1 - static_cast<int>(std::floor(std::log10(suggested)));
    // A division by a power of ten gives the nearest double to the decimal.
    const double scale = std::pow(10.0, std::abs(digits));
    return digits >= 0 ? std::nearbyint(suggested * scale) / scale
                       : std::nearbyint(suggested / scale) * scale;
}

outcome reproject_grid(const value_grid& in, const grid_header& header,
                       const reprojection_request& request, value_grid& out,
                       grid_header& out_header) {
    const std::string name = file_name_of(header.file_name);
    auto refuse = [&](const std::string& why) {
        return outcome::refused({name + ": " + why, message_icon::critical, application_title});
    };
    if (header.coordinate_system.empty())
        return refuse(
            "the grid has no coordinate system (no .prj beside it, none inside), so "
            "it cannot be reprojected!");
    const std::string target = coordinate_system_from(request.target_system);
    if (target.empty())
        return refuse("\"" + request.target_system + "\" is no coordinate system GDAL knows!");
    // Zero passes, as it leaves the size to GDAL's suggestion. NaN differs from 0 and is not above
    // it, so it is refused like a negative or infinite size.
    if (request.cell_size != 0 && !(request.cell_size > 0 && std::isfinite(request.cell_size)))
        return refuse("the cell size must be a positive number!");

    // Declared before the dataset closers, so that it is destroyed after them and outlives both
    // rasters.
    gdal_session gdal;
    // The grid as GDAL's warper takes it: row 0 the northern one, the NODATA
    // exactly as the cells hold it.
    const double nodata = cell_nodata(header.nodata);
    // The header's lattice refers to cell centres, the geotransform to outer edges, hence the half
    // cells: xmin 100 with dx 10 puts the west edge at 95.
    const double t[6] = {header.xmin - header.dx / 2, header.dx, 0,
                         header.ymax + header.dy / 2, 0,         -header.dy};
    dataset_closer source{
        memory_raster(header.ncols, header.nrows, t, header.coordinate_system, nodata)};
    if (!source.handle) return refuse("GDAL cannot hold the grid (" + gdal.last_error() + ")!");
    GDALRasterBandH from = GDALGetRasterBand(source.handle, 1);
    for (int r = 0; r < header.nrows; ++r) {
        if (GDALRasterIO(from, GF_Write, 0, header.nrows - 1 - r, header.ncols, 1,
                         const_cast<float*>(in.row(r)), header.ncols, 1, GDT_Float32, 0,
                         0) != CE_None)
            return refuse("GDAL cannot hold the grid (" + gdal.last_error() + ")!");
    }

    // GDAL's suggestion for the target lattice, on multiples of the cell size.
    char** options = CSLSetNameValue(nullptr, "DST_SRS", target.c_str());
    // No target raster exists yet, so this transformer is made without one, from the target system
    // alone. It serves the suggestion and is destroyed right after it.
    void* suggesting = GDALCreateGenImgProjTransformer2(source.handle, nullptr, options);
    CSLDestroy(options);
    if (!suggesting) return refuse("it cannot be reprojected (" + gdal.last_error() + ")!");
    double suggested[6] = {};
    double extent[4] = {};
    int cols = 0;
    int rows = 0;
    const CPLErr suggested_ok = GDALSuggestedWarpOutput2(
        source.handle, GDALGenImgProjTransform, suggesting, suggested, &cols, &rows, extent, 0);
    GDALDestroyGenImgProjTransformer(suggesting);
    if (suggested_ok != CE_None)
        return refuse("it cannot be reprojected (" + gdal.last_error() + ")!");
    const double cell = request.cell_size > 0 ? request.cell_size : rounded_cell_size(suggested[1]);
    // West and south round down, east and north round up, so that the lattice covers the whole
    // extent. With cells of 25, an extent from 1010 to 1090 becomes 1000 to 1100, which is 4
    // columns.
    const double west = std::floor(extent[0] / cell) * cell;
    const double south = std::floor(extent[1] / cell) * cell;
    const double east = std::ceil(extent[2] / cell) * cell;
    const double north = std::ceil(extent[3] / cell) * cell;
    // The edges are multiples of the cell size only up to floating-point error, so the quotient is
    // rounded rather than cut off.
    const double wide = std::nearbyint((east - west) / cell);
    const double high = std::nearbyint((north - south) / cell);
    // Checked in double, before the conversion to int could overflow. With both counts at least 1,
    // a product within the int32 range bounds each of them too; NaN fails the comparison and is
    // refused.
    if (!(wide >= 1 && high >= 1 && wide * high <= std::numeric_limits<std::int32_t>::max()))
        return refuse("the reprojected grid would have " + std::to_string(wide) + " x " +
                      std::to_string(high) + " cells!");
    cols = static_cast<int>(wide);
    rows = static_cast<int>(high);
    const double placed[6] = {west, cell, 0, north, 0, -cell};
    dataset_closer target_raster{memory_raster(cols, rows, placed, target, nodata)};
    if (!target_raster.handle)
        return refuse("GDAL cannot hold the reprojected grid (" + gdal.last_error() + ")!");

    GDALWarpOptions* warp = GDALCreateWarpOptions();
    warp->hSrcDS = source.handle;
    warp->hDstDS = target_raster.handle;
    warp->nBandCount = 1;
    // These arrays come from CPLMalloc because GDALDestroyWarpOptions frees them together with the
    // options.
    warp->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    warp->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    warp->panSrcBands[0] = 1;
    warp->panDstBands[0] = 1;
    warp->padfSrcNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
    warp->padfDstNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
    warp->padfSrcNoDataReal[0] = nodata;
    warp->padfDstNoDataReal[0] = nodata;
    warp->eResampleAlg =
        request.method == resampling::nearest ? GRA_NearestNeighbour : GRA_Bilinear;
    // Fills the target with NODATA before warping, so that cells the source does not reach hold it
    // rather than the zeros of a new memory raster.
    warp->papszWarpOptions = CSLSetNameValue(warp->papszWarpOptions, "INIT_DEST", "NO_DATA");
    // Unlike the first transformer, this one maps between the pixels of the two rasters, taking
    // both systems and geotransforms from the datasets.
    warp->pTransformerArg =
        GDALCreateGenImgProjTransformer2(source.handle, target_raster.handle, nullptr);
    warp->pfnTransformer = GDALGenImgProjTransform;
    // Starts as a failure, so that a missing transformer or operation ends in the refusal below,
    // after the options have been freed.
    CPLErr warped = CE_Failure;
    if (warp->pTransformerArg) {
        GDALWarpOperationH operation = GDALCreateWarpOperation(warp);
        if (operation) {
            warped = GDALChunkAndWarpImage(operation, 0, 0, cols, rows);
            GDALDestroyWarpOperation(operation);
        }
        // The operation uses the transformer, so it is destroyed first.
        GDALDestroyGenImgProjTransformer(warp->pTransformerArg);
    }
    GDALDestroyWarpOptions(warp);
    if (warped != CE_None) return refuse("it cannot be reprojected (" + gdal.last_error() + ")!");

    if (!out.try_resize(rows, cols, 0.0f)) return refuse("not enough memory to reproject it!");
    GDALRasterBandH to = GDALGetRasterBand(target_raster.handle, 1);
    float zmin = std::numeric_limits<float>::max();
    float zmax = std::numeric_limits<float>::lowest();
    for (int r = 0; r < rows; ++r) {
        float* cells = out.row(rows - 1 - r);
        if (GDALRasterIO(to, GF_Read, 0, r, cols, 1, cells, cols, 1, GDT_Float32, 0, 0) != CE_None)
            return refuse("it cannot be reprojected (" + gdal.last_error() + ")!");
        for (int c = 0; c < cols; ++c) {
            zmin = std::min(zmin, cells[c]);
            zmax = std::max(zmax, cells[c]);
        }
    }
    out_header = grid_header{};
    place_lattice(placed, cols, rows, out_header);
    out_header.nodata = header.nodata;
    // Counted from 0, as read_grid_window skips header lines: 5 stands for a header of six lines.
    out_header.last_header_line = 5;
    out_header.file_name = header.file_name;
    out_header.coordinate_system = target;
    out_header.zmin = zmin;
    out_header.zmax = zmax;
    return {};
}

}  // namespace velmora
