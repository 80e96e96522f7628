/*
 * Picks release cells from a DEM by slope and, if asked, by aspect, and writes each one's
 * downslope azimuth as its code. find_release_areas first codes the cells one by one, then has
 * drop_small_areas erase areas with too few cells, and takes the code range last so that it
 * describes the final grid. The options are not checked again there, so release_options_problem is
 * the place where bad ranges are caught. no_release_warning reads the finished header, not the
 * grid.
 */
#include "tools/release_areas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "grids/number_text.h"
#include "platform/row_progress.h"
#include "tools/horn_slope.h"

namespace velmora {

namespace {

bool is_slope(double v) { return v >= 0 && v <= 90; }

// The angle between two azimuths [degrees], 0..180.
double azimuth_gap(double a, double b) {
    // Azimuths wrap at north: 350 and 10 differ by 340, which is folded back to 20.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

}  // namespace

std::optional<std::string> release_options_problem(const release_options& o) {
    // is_slope is false for NaN, so an undefined limit is refused here instead of slipping through
    // the later comparison of the two limits.
    if (!is_slope(o.min_slope))
        return "Minimum slope " + short_form(o.min_slope) +
               ": it must lie between 0 and 90 degrees";
    if (!is_slope(o.max_slope))
        return "Maximum slope " + short_form(o.max_slope) +
               ": it must lie between 0 and 90 degrees";
    if (o.min_slope > o.max_slope)
        return "Minimum slope " + short_form(o.min_slope) + " lies above the maximum slope " +
               short_form(o.max_slope);
    // The aspect and half-width are examined only when by_aspect is set; otherwise their values
    // have no effect on the search.
    if (o.by_aspect && !(o.aspect >= 0 && o.aspect <= 360))
        return "Aspect " + short_form(o.aspect) + ": it must lie between 0 and 360 degrees";
    if (o.by_aspect && !(o.half_width >= 0 && o.half_width <= 180))
        return "Aspect half-width " + short_form(o.half_width) +
               ": it must lie between 0 and 180 degrees";
    if (o.min_cells < 1) return "Minimum area " + std::to_string(o.min_cells) + ": at least 1 cell";
    return std::nullopt;
}

void find_release_areas(const value_grid& dem, grid_header& header, const release_options& o,
                        code_grid& codes, progress_sink& progress) {
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    codes.resize(rows, cols, no_release_code);
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < cols; ++c) {
            // The header still describes the DEM during this pass; its range and nodata are
            // replaced only after the last gradient is taken.
            const surface_gradient g = horn_gradient(dem, header, r, c);
            if (!g.valid) continue;
            const double slope = slope_degrees(g);
            // Both limits are inclusive: a slope equal to min_slope or max_slope is kept.
            if (slope < o.min_slope || slope > o.max_slope) continue;
            const double azimuth = downslope_azimuth(g);
            if (o.by_aspect && azimuth_gap(azimuth, o.aspect) > o.half_width) continue;
            const auto whole = static_cast<std::int32_t>(std::nearbyint(azimuth));
            // Rounding can reach a full turn: 359.7 becomes 360, which is stored as 0 to keep
            // codes within 0..359.
            codes(r, c) = whole == 360 ? 0 : whole;
        }
        progress.show_progress(row_progress_text("Slope Nb line: ", r, rows),
                               rounded_row_position(r, rows), true);
    }
    // An area has at least one cell, so a minimum of 1 would drop nothing and the walk is skipped.
    if (o.min_cells > 1) drop_small_areas(codes, rows, cols, o.min_cells);

    std::int32_t low = no_release_code;
    std::int32_t high = no_release_code;
    bool any = false;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < cols; ++c) {
            const std::int32_t v = codes(r, c);
            // The first cell seeds both ends. Cells without release take part as well, so low is
            // no_release_code as soon as one exists, and high is no_release_code only when no
            // release cell is left.
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    }
    header.zmin = low;
    header.zmax = high;
    // The grid's empty cells hold no_release_code, whatever the DEM's NODATA
    // was (-32768 of an SRTM tile): its header must say so, or a GIS shows
    // them as values and a run reads them as negative cells of another NODATA.
    header.nodata = no_release_code;
}

std::string no_release_warning(const grid_header& header, const std::string& file_name) {
    if (header.zmax > no_release_code) return {};
    return file_name +
           ": no release cell found: no ground of the DEM lies within the slopes (and aspects) "
           "given in areas large enough, so the grid holds no source";
}

void drop_small_areas(code_grid& codes, std::int32_t rows, std::int32_t cols,
                      std::int32_t min_cells) {
    const auto index = [cols](std::int32_t r, std::int32_t c) {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) + c;
    };
    // A cell is marked when it is queued, not when it is visited, so no cell enters an area twice
    // and each area is measured once.
    std::vector<bool> seen(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    std::vector<std::size_t> area;
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < cols; ++c) {
            if (seen[index(r, c)] || codes(r, c) == no_release_code) continue;
            // Walk the area from this cell; `area` grows as its cells are found.
            area.assign(1, index(r, c));
            seen[index(r, c)] = true;
            // The loop goes by index because push_back may reallocate the vector, which would
            // invalidate iterators. It ends when the last cell found adds no new neighbour.
            for (std::size_t next = 0; next < area.size(); ++next) {
                // Undoes the row-major index: with 5 columns, index 7 is row 1, column 2.
                const auto ar = static_cast<std::int32_t>(area[next] / cols);
                const auto ac = static_cast<std::int32_t>(area[next] % cols);
                // Clamping the neighbour range keeps the walk inside the grid at its edges;
                // diagonal neighbours are included.
                for (std::int32_t nr = std::max(ar - 1, 0); nr <= std::min(ar + 1, rows - 1);
                     ++nr) {
                    for (std::int32_t nc = std::max(ac - 1, 0); nc <= std::min(ac + 1, cols - 1);
                         ++nc) {
                        if (seen[index(nr, nc)] || codes(nr, nc) == no_release_code) continue;
                        seen[index(nr, nc)] = true;
                        area.push_back(index(nr, nc));
                    }
                }
            }
            // The size is known only once the walk is complete, so the cells are erased afterwards
            // from the collected list.
            if (static_cast<std::int64_t>(area.size()) >= min_cells) continue;
            for (const std::size_t i : area) {
                codes(static_cast<std::int32_t>(i / cols), static_cast<std::int32_t>(i % cols)) =
                    no_release_code;
            }
        }
    }
}

}  // namespace velmora
