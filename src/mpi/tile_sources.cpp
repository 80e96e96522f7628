#include "mpi/tile_sources.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

#include "commands/run_steps.h"
#include "engine/cone_arithmetic.h"
#include "engine/empty_dem_cells.h"
#include "engine/find_source_border.h"
#include "engine/prepare_sources.h"
#include "engine/same_area.h"
#include "engine/source_codes.h"
#include "grids/coded_grid.h"
#include "grids/coordinate_system.h"
#include "grids/geographic_dem.h"
#include "grids/grid_format.h"
#include "grids/grid_window_reading.h"
#include "grids/metre_units.h"
#include "platform/file_dialogs.h"
#include "tools/source_marks.h"

namespace velmora::mpi {

// As the run prepares them: the run's fill value and the border map's marks.
using source_marks::border_mark;
using source_marks::interior_mark;
using source_marks::outside_mark;

bool read_run_headers(platform& ui, const project_parameters& p, grid_header& source_header) {
    value_grid none;
    grid_header dem_header;
    if (!show_outcome(ui, read_grid_window(ui, none, dem_header, file_name_of(p.dem_file_name),
                                           p.dem_file_name, 0, -1)))
        return false;
    if (!show_outcome(ui, refuse_geographic_dem(dem_header))) return false;
    source_header = grid_header{};
    if (!show_outcome(ui,
                      read_grid_window(ui, none, source_header, file_name_of(p.source_file_name),
                                       p.source_file_name, 0, -1)))
        return false;
    take_lattice_as_dems(dem_header, source_header);
    if (!same_area(dem_header, source_header)) {
        ui.show_message(not_same_area_text, message_icon::critical, application_title);
        return false;
    }
    if (!show_outcome(ui, join_coordinate_systems(dem_header, source_header))) return false;
    // What source preparation leaves in the header: the range of the codes.
    source_header.zmin = 0;
    source_header.zmax = 360;
    return true;
}

namespace {

// The DEM's rows of a band read on a thread of their own while the calling
// thread reads and prepares the source grid's: a text DEM is scanned from its
// start to the band, which then takes no longer than the source grid's scan.
// A GeoTIFF, read by windows, is read when it is needed.
class dem_rows_reading {
  public:
    dem_rows_reading(const project_parameters& p, cell_span rows, value_grid& dem_rows,
                     window_reading how)
        : p_(p), rows_(rows), dem_rows_(dem_rows), how_(how) {
        const int format = grid_format_of(p.dem_file_name);
        if (format != esri_format && format != surfer_format) return;
        try {
            thread_ = std::thread([this] { read(); });
        } catch (const std::system_error&) {
            // Read when it is needed.
        }
    }
    ~dem_rows_reading() {
        if (thread_.joinable()) thread_.join();
    }
    dem_rows_reading(const dem_rows_reading&) = delete;
    dem_rows_reading& operator=(const dem_rows_reading&) = delete;

    // The outcome of the reading, once it is done; throws what it threw.
    outcome result(grid_header& header) {
        if (thread_.joinable()) {
            thread_.join();
        } else {
            read();
        }
        if (failure_) std::rethrow_exception(failure_);
        header = header_;
        return std::move(read_);
    }

  private:
    void read() {
        try {
            silent_progress quiet;
            read_ = read_grid_window(quiet, dem_rows_, header_, file_name_of(p_.dem_file_name),
                                     p_.dem_file_name, rows_.first, rows_.last, how_);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    const project_parameters& p_;
    cell_span rows_;
    value_grid& dem_rows_;
    window_reading how_;
    grid_header header_;
    outcome read_;
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace

bool read_tile_sources(platform& ui, const project_parameters& p, const grid_header& whole,
                       cell_span rows, value_grid& dem_rows, std::vector<cone_source>& sources,
                       const run_reading& how) {
    dem_rows_reading dem(p, rows, dem_rows, how.dem_window());
    const std::string source_name = file_name_of(p.source_file_name);
    coded_grid area;
    grid_header header;
    // The border rule looks one row beyond the tile on either side; the
    // grid's own outer rows are the frame of the window as of the grid.
    const cell_span window{std::max(rows.first - 1, 0), std::min(rows.last + 1, whole.nrows - 1)};
    if (!show_outcome(ui, read_grid_window(ui, area.values, header, source_name, p.source_file_name,
                                           window.first, window.last, how.source_window())))
        return false;
    header.nrows = window.last - window.first + 1;
    if (!show_outcome(ui, prepare_sources(area, header, source_name, run_source_fill_value,
                                          p.angle_option, ui)))
        return false;
    if (p.use_all_values == 0) {
        code_grid border_map;
        silent_progress quiet;
        find_source_border(area.codes, border_map, header, interior_mark, border_mark, outside_mark,
                           true, quiet);
    }

    grid_header dem_header;
    if (!show_outcome(ui, dem.result(dem_header))) return false;
    mark_empty_dem_cells(dem_rows, dem_header, header.nodata);
    for (std::int32_t r = rows.first; r <= rows.last; ++r) {
        const std::int32_t* codes = area.codes.row(r - window.first);
        const float* ground = dem_rows.row(r - rows.first);
        for (std::int32_t c = 0; c < header.ncols; ++c) {
            if (is_source_code(codes[c]) && !is_nodata_cell(ground[c], header.nodata))
                sources.push_back({r, c, ground[c], codes[c]});
        }
    }
    return true;
}

}  // namespace velmora::mpi
