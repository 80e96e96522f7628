/*
 * Counts where the reached cells of a result lie relative to the sources and the DEM's outer
 * cells, and words the counts as warnings. The survey functions differ in their test for a reached
 * cell; survey_cells does the counting for them in parallel bands. The source flags come from
 * source_cells_of and must have the header's dimensions to be used. Two further counts, of low
 * ground and of sources on the frame, run in a plain loop, each with its own warning function that
 * returns an empty string for a count of zero.
 */
#include "tools/reach_survey.h"

#include <mutex>

#include "engine/empty_dem_cells.h"
#include "engine/row_ranges.h"
#include "engine/source_codes.h"
#include "grids/markers.h"
#include "grids/number_text.h"
#include "tools/value_statistics.h"

namespace velmora {

namespace {

// Corners satisfy two of the tests but count once: a grid of 3 rows and 4 columns has 10 outer
// cells. With one or two rows, every cell is an outer one.
bool on_outer_cells(std::int32_t r, std::int32_t c, std::int32_t rows, std::int32_t cols) {
    return r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
}

// On all threads, a band of rows each; reached(r, c) must be safe to call
// from several at once.
template <class Reached>
reach_survey survey_cells(const grid_header& header, const source_cells& sources, Reached reached) {
    reach_survey s;
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    // Flags of another size, the empty vector included, are ignored altogether, which keeps the
    // index below within bounds. The cast comes before the product so that a large grid does not
    // overflow 32 bits.
    const bool known = sources.size() == static_cast<std::size_t>(rows) * cols;
    std::mutex merging;
    const int threads = row_pass_threads(0, static_cast<std::int64_t>(rows) * cols);
    for_row_ranges(rows, threads, [&](std::int32_t first, std::int32_t last) {
        // Each band counts into its own survey, so the threads share nothing they write until the
        // merge.
        reach_survey band;
        for (std::int32_t r = first; r < last; ++r)
            for (std::int32_t c = 0; c < cols; ++c) {
                if (!reached(r, c)) continue;
                ++band.reached;
                if (known && sources[static_cast<std::size_t>(r) * cols + c]) {
                    // Leaving here keeps source cells out of both beyond_sources and on_frame: a
                    // source on the edge of the DEM does not by itself suggest a runout past it.
                    ++band.source_cells;
                    continue;
                }
                ++band.beyond_sources;
                if (on_outer_cells(r, c, rows, cols)) ++band.on_frame;
            }
        // The lock is taken once a band, not once a cell. The merge only adds, so the order in
        // which bands finish does not change the totals.
        const std::lock_guard<std::mutex> lock(merging);
        s.reached += band.reached;
        s.source_cells += band.source_cells;
        s.beyond_sources += band.beyond_sources;
        s.on_frame += band.on_frame;
    });
    return s;
}

std::string count_text(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

source_cells source_cells_of(const code_grid& codes, std::int32_t rows, std::int32_t cols) {
    // The vector packs its flags as bits, so neighbouring cells share a word: filling it from
    // several threads would race, while the concurrent reads in survey_cells do not.
    source_cells cells(static_cast<std::size_t>(rows) * cols, false);
    for (std::int32_t r = 0; r < rows; ++r) {
        const std::int32_t* row = codes.row(r);
        for (std::int32_t c = 0; c < cols; ++c)
            if (is_source_code(row[c])) cells[static_cast<std::size_t>(r) * cols + c] = true;
    }
    return cells;
}

reach_survey survey_reach(const value_grid& result, const grid_header& header,
                          const source_cells& sources) {
    return survey_cells(header, sources, [&](std::int32_t r, std::int32_t c) {
        return is_valid_cell(result(r, c), header.nodata, cell_kind::result);
    });
}

reach_survey survey_reach(const coded_grid& result, const grid_header& header,
                          const source_cells& sources) {
    // Until the result is marked ready its values are the ones to test; afterwards a cell counts
    // as reached when its code is anything but no_source_code.
    if (!result.ready) return survey_reach(result.values, header, sources);
    return survey_cells(header, sources, [&](std::int32_t r, std::int32_t c) {
        return result.codes(r, c) != no_source_code;
    });
}

reach_survey survey_envelope(const value_grid& envelope, const value_grid& dem,
                             const grid_header& header, const source_cells& sources) {
    return survey_cells(header, sources, [&](std::int32_t r, std::int32_t c) {
        // Unreached cells hold the ground, or -1 where that lies below 0.
        const float e = envelope(r, c);
        // The comparison is strict, so an envelope that just equals the ground counts as
        // unreached. The validity test comes first because a marker of -1 would otherwise pass as
        // higher than ground at -5.
        return is_valid_cell(e, header.nodata, cell_kind::result) && e > dem(r, c);
    });
}

reach_survey survey_passages(const value_grid& frequencies, const grid_header& header,
                             const source_cells& sources) {
    // Zero, negative markers and NaN all fail this comparison and count as unreached.
    return survey_cells(header, sources,
                        [&](std::int32_t r, std::int32_t c) { return frequencies(r, c) > 0; });
}

std::vector<std::string> reach_warnings(const reach_survey& s, const std::string& result_name) {
    std::vector<std::string> warnings;
    // At most one of the two warnings is given for a survey from this code: a cell counted in
    // on_frame was counted in beyond_sources just before.
    if (s.on_frame > 0)
        warnings.push_back(result_name + ": the reach touches the DEM's frame (" +
                           count_text(s.on_frame, "cell", "cells") +
                           " reached on the outer cells): the runout may continue beyond the DEM");
    if (s.reached > 0 && s.beyond_sources == 0)
        warnings.push_back(
            result_name +
            ": no cell beyond the sources is reached: the cone is steeper than every slope below "
            "the sources");
    return warnings;
}

std::int64_t ground_below(const value_grid& dem, const grid_header& header, double floor) {
    std::int64_t n = 0;
    for (std::int32_t r = 0; r < header.nrows; ++r) {
        const float* row = dem.row(r);
        for (std::int32_t c = 0; c < header.ncols; ++c)
            if (!is_empty_ground(row[c], header.nodata) && row[c] < floor) ++n;
    }
    return n;
}

std::string ground_below_warning(std::int64_t cells, double floor, const std::string& dem_name) {
    if (cells <= 0) return {};
    return dem_name + ": " + count_text(cells, "cell lies", "cells lie") + " below " +
           short_form(floor) +
           " m, the lowest ground the cones are followed down to: a runout is not followed below "
           "it, and a source there casts no cone";
}

std::int64_t sources_on_frame(const code_grid& codes, std::int32_t rows, std::int32_t cols) {
    std::int64_t n = 0;
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < cols; ++c)
            if (on_outer_cells(r, c, rows, cols) && is_source_code(codes(r, c))) ++n;
    return n;
}

std::string frame_sources_warning(std::int64_t dropped) {
    if (dropped <= 0) return {};
    return count_text(dropped, "source cell", "source cells") +
           " on the DEM's frame dropped: the border cells of the sources leave out the outermost "
           "rows and columns (use all source cells to keep them)";
}

}  // namespace velmora
