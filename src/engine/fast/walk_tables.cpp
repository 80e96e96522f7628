/*
 * Builds the lookup tables of the fast walk and gathers them with the grids and kernels into one
 * set of inputs. The constructor chooses by mode which tables to fill, and fast_inputs_of reads
 * that choice back from them, an empty table standing for a mode that does without it. The inputs
 * hold pointers into the tables' vectors, so the tables must outlive them and keep their sizes.
 */
#include "engine/fast/walk_tables.h"

#include <algorithm>
#include <limits>

#include "engine/cone_arithmetic.h"
#include "engine/fast/largest_contribution.h"

namespace velmora {

walk_tables::walk_tables(const cone_setup& setup, const grid_header& header,
                         const lowest_ground_pyramid& ground) {
    // One floor for each entry of levels 0 and 1, so both levels must have their sizes already;
    // their ground values are not read here.
    if (keeps_largest(setup.mode) || setup.mode == cone_mode::reach_angle) {
        strip_floors.assign(ground.at(0).lowest.size(), -std::numeric_limits<float>::infinity());
        block_floors.assign(ground.at(1).lowest.size(), -std::numeric_limits<float>::infinity());
    }
    squared_offsets = squared_column_offsets(header);
    if (setup.mode == cone_mode::count || setup.mode == cone_mode::reach)
        float_offsets.assign(squared_offsets.begin(), squared_offsets.end());
}

std::vector<double> squared_column_offsets(const grid_header& header) {
    std::vector<double> squares(
        static_cast<std::size_t>(std::max<std::int32_t>(0, 2 * header.ncols - 1)));
    // With 3 columns o runs from -2 to 2 and fills indexes 0 to 4; with 0 columns the table is
    // empty and the loop does not run.
    for (std::int32_t o = 1 - header.ncols; o < header.ncols; ++o) {
        const double gx = cell_offset(o, 0, header.dx);
        squares[static_cast<std::size_t>(o + header.ncols - 1)] = gx * gx;
    }
    return squares;
}

fast_cone_inputs fast_inputs_of(const cone_setup& setup, const grid_header& header,
                                const value_grid& dem, const coded_grid& codes,
                                const source_mask& sources, const lowest_ground_pyramid& ground,
                                fast_accumulators& work, std::vector<std::int32_t>& open_cells,
                                walk_tables& tables) {
    const kernel_isa isa = chosen_kernel_isa();
    const bool angles = setup.mode == cone_mode::reach_angle;
    fast_cone_inputs in{
        setup,
        header,
        dem,
        codes,
        sources,
        ground,
        work,
        open_cells,
        segment_kernel_of(setup.mode, isa),
        tables.strips(),
        tables.blocks(),
        tables.offsets_at_zero(header.ncols),
        angles ? reach_angle_kernel_of(isa) : nullptr,
        angles ? reach_angle_kernel_of(isa, true) : segment_kernel_of(setup.mode, isa, true)};
    if (!in.strip_floors) {
        in.fused_rows = rows_kernel_of(setup.mode, isa);
        in.fused_rows_directed = rows_kernel_of(setup.mode, isa, true);
        in.chord_halves = chords_kernel_of(isa);
    }
    // The pointer is moved to offset 0 so that a signed column offset indexes it: with 3 columns,
    // -2 reads the first entry.
    if (!tables.float_offsets.empty()) {
        in.float_offsets = tables.float_offsets.data() + (header.ncols - 1);
        in.nodata_floats = nodata_interval_of(header.nodata);
    }
    return in;
}

}  // namespace velmora
