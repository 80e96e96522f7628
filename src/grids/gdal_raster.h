#pragma once
// Used only inside the grid routines: the one place that holds GDAL's types.
#include <gdal.h>

#include <cstdint>
#include <string>

#include "grids/gdal_session.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/outcome.h"

namespace velmora {

// A single-band, north-up raster opened through GDAL for reading, with the
// checks every reader of it makes, whether it reads the whole raster or a
// band of its rows: the whole read and the row windows so refuse the same
// files with the same messages.
class gdal_raster {
  public:
    gdal_raster() = default;
    ~gdal_raster();
    gdal_raster(const gdal_raster&) = delete;
    gdal_raster& operator=(const gdal_raster&) = delete;

    // Opens path and fills the header as an ESRI grid of that lattice gives
    // it (cell centres, NODATA, the coordinate system; zmin and zmax left
    // for the rows read). Answers the problem (without the file's name) when
    // the raster is refused, an empty text when it is open.
    [[nodiscard]] std::string open(const std::string& path, grid_header& header);

    // Reads rows first_row .. last_row (row 0 the southern row) into values,
    // already sized to them and the columns: values row i holds grid row
    // first_row + i. The NODATA cells (of a NaN, an infinite NODATA or one
    // beyond the float range too) and the cells the file's own mask hides
    // hold the header's NODATA as cell_nodata gives it; any other value that
    // is not finite is refused. zmin and zmax take the range of the rows
    // read. Progress with `status` after each run of rows. Answers the
    // problem or an empty text.
    [[nodiscard]] std::string read_rows(progress_sink& progress, const std::string& status,
                                        const grid_header& header, std::int32_t first_row,
                                        std::int32_t last_row, value_grid& values, float& zmin,
                                        float& zmax);

  private:
    gdal_session gdal_;
    GDALDatasetH dataset_ = nullptr;
    GDALRasterBandH band_ = nullptr;
    GDALRasterBandH mask_ = nullptr;  // the file's own mask, when it has one
    // value = (cell * scale + offset) * metres per unit, for every cell that
    // is not NODATA, when rescaled_.
    double scale_ = 1;
    double offset_ = 0;
    double metres_per_value_ = 1;
    bool rescaled_ = false;
    bool nan_nodata_ = false;
    bool nodata_value_ = false;    // a NODATA that is not NaN
    float nodata_cell_ = 0;        // that NODATA as the cells are read
    bool rewrite_nodata_ = false;  // those cells take the header's NODATA
    int block_rows_ = 1;           // rows of the file's blocks
    int rows_per_read_ = 256;      // rows of one request, starting on a multiple of it
};

// The lattice of a north-up geotransform of ncols x nrows cells as the
// header holds it (cell centres, cell sizes, the tag "DSAA").
void place_lattice(const double t[6], std::int32_t ncols, std::int32_t nrows, grid_header& header);

// Gives back the values and refuses with "<file name>: <problem>", the
// progress display emptied after it, as every grid reader refuses.
outcome refuse_gdal_file(const std::string& path, const std::string& problem, value_grid& values);

// Rows first_row .. last_row of an opened raster into values (row 0 of
// values is first_row), with the progress display, zmin and zmax; a
// refusal as refuse_gdal_file gives.
outcome read_raster_rows(progress_sink& progress, gdal_raster& raster, const std::string& path,
                         const std::string& display_name, grid_header& header, value_grid& values,
                         std::int32_t first_row, std::int32_t last_row);

}  // namespace velmora
