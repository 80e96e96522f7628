#include "engine/fast/compute_cone_band.h"

#include "engine/cone_result_row.h"
#include "engine/cone_results.h"
#include "engine/fast/fast_cone_inputs.h"
#include "engine/fast/fast_result_rows.h"
#include "engine/fast/source_walk.h"
#include "engine/fast/walk_tables.h"
#include "grids/markers.h"

namespace velmora {
namespace {

// 2^band_shift rows per level 1 block of the lowest ground pyramid.
constexpr std::int32_t band_shift = 3;

// Reach mode: per level 0 strip, the cells a cone may reach, all still open.
std::vector<std::int32_t> open_cells_of(const value_grid& dem, const lowest_ground_pyramid& ground,
                                        std::int32_t rows, std::int32_t cols, double nodata) {
    const auto& strips = ground.at(0);
    std::vector<std::int32_t> open(strips.lowest.size(), 0);
    for (std::int32_t r = 0; r < rows; ++r) {
        const float* z = dem.row(r);
        std::int32_t* strip = open.data() + static_cast<std::size_t>(r) * strips.cols;
        for (std::int32_t c = 0; c < cols; ++c) {
            strip[c >> strips.col_shift] += may_lie_under_a_cone(z[c], nodata);
        }
    }
    return open;
}

}  // namespace

cone_band_summary compute_cone_band(const value_grid& dem_rows, const grid_header& header,
                                    cell_span rows, const std::vector<cone_source>& sources,
                                    coded_grid& result, const cone_parameters& parameters) {
    const cone_setup setup = make_cone_setup(header, parameters);
    const std::int32_t band_rows = rows.last - rows.first + 1;
    const std::int32_t cols = header.ncols;
    grid_header band_header = header;
    band_header.nrows = band_rows;
    start_cone_results(setup.mode, band_header, result);

    // The band's rows are counted from its first; the header keeps the whole
    // grid's row count, so the walk sizes and clips each window as over the
    // whole grid before it cuts it to the band's rows.
    fast_accumulators work;
    work.allocate(setup.mode, band_rows, cols);
    work.clear_rows(0, band_rows - 1);
    lowest_ground_pyramid ground;
    ground.build(dem_rows, band_rows, cols, header.nodata, band_shift);
    std::vector<std::int32_t> open_cells;
    if (setup.mode == cone_mode::reach)
        open_cells = open_cells_of(dem_rows, ground, band_rows, cols, header.nodata);
    const coded_grid no_codes;  // the sources come as a list
    const source_mask no_mask;
    // The same fused kernels, tables and pruned maxima as the whole grid's
    // propagation: a band's cells get the same pairs, so the same bits.
    walk_tables tables(setup, header, ground);
    const fast_cone_inputs in = fast_inputs_of(setup, header, dem_rows, no_codes, no_mask, ground,
                                               work, open_cells, tables);

    fast_cone_tally tally;
    tally.band_blocks.assign(ground.bands(), cell_span{});
    const cell_span targets{0, band_rows - 1};
    for (const cone_source& s : sources) {
        const direction_sector working =
            setup.per_source ? sector_of_source(setup.reference, s.code) : setup.reference;
        source_walk<false>(in, targets, tally, s.row - rows.first, s.col, s.z, working).run();
    }

    std::vector<float> row_maxima(static_cast<std::size_t>(band_rows));
    finish_fast_rows(setup, work, dem_rows, result, targets, row_maxima.data());
    cone_band_summary summary{tally.running_max};
    for (const float m : row_maxima) keep_larger(summary.largest, m);
    return summary;
}

void finish_banded_header(const cone_parameters& parameters,
                          const std::vector<cone_band_summary>& bands, grid_header& header) {
    const cone_setup setup = make_cone_setup(header, parameters);
    float largest = 0;
    for (const cone_band_summary& b : bands) keep_larger(largest, b.largest);
    header.zmin = empty_marker;
    header.zmax = largest_result(setup, largest);
}

}  // namespace velmora
