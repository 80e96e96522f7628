#include "maps/prepared_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "engine/row_ranges.h"
#include "grids/coordinate_system.h"
#include "grids/number_text.h"
#include "maps/map_layout.h"
#include "maps/result_warnings.h"
#include "platform/file_dialogs.h"
#include "tools/hazard_matrix.h"

namespace velmora {

namespace {

std::uint32_t argb(map_colour c, std::uint8_t alpha = 255) {
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(c.red) << 16 |
           static_cast<std::uint32_t>(c.green) << 8 | c.blue;
}

// The hillshade's grey, lifted so that shadows stay readable under text.
std::uint8_t grey_of(std::uint8_t shade) {
    return static_cast<std::uint8_t>(60 + shade * 195 / 255);
}

std::uint8_t darkened(std::uint8_t channel, std::uint8_t shade) {
    return static_cast<std::uint8_t>(std::lround(channel * (0.35 + 0.65 * shade / 255.0)));
}

std::string name_of(const grid_header& h, const char* role) {
    return h.file_name.empty() ? std::string(role) : h.file_name;
}

// A cell size as the message gives it: one number for square cells, the
// width by the height otherwise, each in the shortest text that reads back.
std::string cell_size_text(const grid_header& h) {
    if (h.dx == h.dy) return short_form(h.dx) + " m";
    return short_form(h.dx) + " \u00d7 " + short_form(h.dy) + " m";
}

// Lattices within a millionth of the result's cell of each other.
double lattice_tolerance(const grid_header& result) { return 1e-6 * std::fabs(result.dx); }

// Same cell size within a millionth of a cell, and edges that overlap.
std::string lattice_problem(const grid_header& result, const grid_header& other, const char* role) {
    const double tolerance = lattice_tolerance(result);
    if (std::fabs(other.dx - result.dx) > tolerance || std::fabs(other.dy - result.dy) > tolerance)
        return "The " + std::string(role) + " " + name_of(other, role) + " has cells of " +
               cell_size_text(other) + " and the result " + name_of(result, "grid") + " cells of " +
               cell_size_text(result) + ": the map needs the same cell size";
    const bool apart = other.xmax + other.dx / 2 <= result.xmin - result.dx / 2 ||
                       other.xmin - other.dx / 2 >= result.xmax + result.dx / 2 ||
                       other.ymax + other.dy / 2 <= result.ymin - result.dy / 2 ||
                       other.ymin - other.dy / 2 >= result.ymax + result.dy / 2;
    if (apart)
        return "The " + std::string(role) + " " + name_of(other, role) +
               " does not overlap the result " + name_of(result, "grid");
    return {};
}

// A grid of the result's cell size that lies elsewhere (another corner,
// other counts) is drawn where the two overlap, each result cell matched to
// the nearest of the other's: the result may come from another grid.
// Empty when both cover the same cells.
std::string lattice_warning(const grid_header& result, const grid_header& other, const char* role) {
    const double tolerance = lattice_tolerance(result);
    const double east = other.xmin - result.xmin;
    const double north = other.ymin - result.ymin;
    if (other.ncols == result.ncols && other.nrows == result.nrows &&
        std::fabs(east) <= tolerance && std::fabs(north) <= tolerance)
        return {};
    auto cells = [](const grid_header& h) {
        return std::to_string(h.ncols) + " \u00d7 " + std::to_string(h.nrows) + " cells";
    };
    return "The " + std::string(role) + " " + name_of(other, role) +
           " does not cover the cells of the result " + name_of(result, "grid") +
           " (its lower-left cell lies " + fixed_text(east, 0, 6) + " m east and " +
           fixed_text(north, 0, 6) + " m north of the result's; " + cells(other) + " against " +
           cells(result) + "): the result may come from another " + role +
           ", and the map lays it on the cells they share";
}

// How many rows and columns the other grid's lattice lies from the result's,
// matched to the nearest cell: result cell (r, c) is the other's
// (r + rows, c + cols).
struct lattice_shift {
    long rows = 0;
    long cols = 0;
};

lattice_shift shift_between(const grid_header& result, const grid_header& other) {
    return {std::lround((result.ymin - other.ymin) / result.dy),
            std::lround((result.xmin - other.xmin) / result.dx)};
}

int result_threads(const grid_header& h) {
    return row_pass_threads(0, static_cast<std::int64_t>(h.nrows) * h.ncols);
}

// Calls put(result_row, result_col, other_row, other_col) for every result
// cell that the other grid covers, on all threads (a row at a time each).
template <class F>
void for_matching_cells(const grid_header& result, const grid_header& other, F put) {
    const lattice_shift shift = shift_between(result, other);
    for_row_ranges(result.nrows, result_threads(result),
                   [&](std::int32_t first, std::int32_t last) {
                       for (int r = first; r < last; ++r) {
                           const long orow = r + shift.rows;
                           if (orow < 0 || orow >= other.nrows) continue;
                           for (int c = 0; c < result.ncols; ++c) {
                               const long ocol = c + shift.cols;
                               if (ocol < 0 || ocol >= other.ncols) continue;
                               put(r, c, static_cast<int>(orow), static_cast<int>(ocol));
                           }
                       }
                   });
}

// The other grid's row or column of each of the result's (-1 outside it).
std::vector<int> matching(const std::vector<int>& result_indices, long shift, int other_count) {
    std::vector<int> out(result_indices.size());
    for (std::size_t k = 0; k < out.size(); ++k) {
        const long i = result_indices[k] + shift;
        out[k] = i >= 0 && i < other_count ? static_cast<int>(i) : -1;
    }
    return out;
}

// The cells at rows[i] x cols[j] of g, as (i, j).
template <class T>
grid<T> cells_at(const grid<T>& g, const std::vector<int>& rows, const std::vector<int>& cols) {
    grid<T> out(static_cast<int>(rows.size()), static_cast<int>(cols.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < cols.size(); ++j)
            out(static_cast<int>(i), static_cast<int>(j)) = g(rows[i], cols[j]);
    return out;
}

// 1 where any cell of the den x den block under a pixel is a source: a line
// of source cells thinner than a pixel stays outlined. The blocks are
// counted from the west and the north edges, as the frame's pixels are
// (pixel x holds the columns x den ... x den + den - 1); (i, j) the block of
// the i-th pixel row from the bottom and the j-th pixel column.
grid<std::uint8_t> sources_in_blocks(const grid<std::uint8_t>& source, int den, int out_rows,
                                     int out_cols) {
    grid<std::uint8_t> out(out_rows, out_cols, 0);
    const int rows = source.rows();
    const int cols = source.cols();
    for_row_ranges(out_rows, row_pass_threads(0, static_cast<std::int64_t>(rows) * cols),
                   [&](std::int32_t first, std::int32_t last) {
                       for (int i = first; i < last; ++i) {
                           const int from_north = (out_rows - 1 - i) * den;
                           for (int n = from_north; n < std::min(rows, from_north + den); ++n) {
                               const int r = rows - 1 - n;
                               for (int c = 0; c < cols; ++c)
                                   if (source(r, c) != 0) out(i, c / den) = 1;
                           }
                       }
                   });
    return out;
}

// The valid cells' count and range, gathered a band of rows at a time.
struct valid_range {
    std::size_t cells = 0;
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
};

// The result's coordinate system, or else that of the grids laid on it.
const std::string& system_of(const map_inputs& in) {
    if (!in.result.header.coordinate_system.empty() || (!in.dem && !in.sources))
        return in.result.header.coordinate_system;
    if (in.dem && !in.dem->header.coordinate_system.empty())
        return in.dem->header.coordinate_system;
    return in.sources ? in.sources->header.coordinate_system : in.result.header.coordinate_system;
}

}  // namespace

std::uint32_t prepared_map::argb_at(int row, int col) const {
    const std::uint8_t s = has_shade ? shade(row, col) : 0;
    if (valid(row, col)) {
        const map_colour c = scale.colour_of(values(row, col));
        if (cell_kind_of(quantity) == cell_kind::elevation && s > 0)
            return argb({darkened(c.red, s), darkened(c.green, s), darkened(c.blue, s)});
        return argb(c);
    }
    if (s > 0) {
        const std::uint8_t g = grey_of(s);
        return argb({g, g, g});
    }
    return 0;
}

namespace {

map_preparation prepare_from(const map_inputs& inputs, value_grid values, const map_style& style) {
    map_preparation out;
    prepared_map& m = out.map;
    const auto ramp = ramp_named(style.ramp);
    if (!ramp) {
        out.error = "Unknown colour ramp \"" + style.ramp + "\"; the ramps are " + ramp_name_list();
        return out;
    }
    const grid_header& h = inputs.result.header;
    std::vector<std::string> lattice_warnings;
    for (const auto& [other, role] :
         {std::pair{&inputs.dem, "DEM"}, std::pair{&inputs.sources, "source grid"}}) {
        if (!*other) continue;
        out.error = lattice_problem(h, (*other)->header, role);
        if (!out.error.empty()) return out;
        std::string shifted = lattice_warning(h, (*other)->header, role);
        if (!shifted.empty()) lattice_warnings.push_back(std::move(shifted));
    }

    m.header = h;
    m.values = std::move(values);
    m.quantity = inputs.quantity;
    m.title = inputs.title;
    m.caption = inputs.caption;
    const std::string system = coordinate_system_name(system_of(inputs));
    if (!system.empty()) m.caption.insert(m.caption.begin(), "Coordinates: " + system);
    m.sun = style.sun;
    const int rows = m.values.rows();
    const int cols = m.values.cols();
    m.valid.resize(rows, cols, 0);
    const cell_kind kind = cell_kind_of(m.quantity);
    valid_range range;
    std::mutex merging;
    for_row_ranges(rows, result_threads(h), [&](std::int32_t first, std::int32_t last) {
        valid_range band;
        for (int r = first; r < last; ++r)
            for (int c = 0; c < cols; ++c) {
                const float v = m.values(r, c);
                if (!is_valid_cell(v, h.nodata, kind)) continue;
                // No hazard: the ground shows through.
                if (m.quantity == map_quantity::hazard && !(v >= 1)) continue;
                m.valid(r, c) = 1;
                ++band.cells;
                band.low = std::min(band.low, static_cast<double>(v));
                band.high = std::max(band.high, static_cast<double>(v));
            }
        const std::lock_guard<std::mutex> lock(merging);
        range.cells += band.cells;
        range.low = std::min(range.low, band.low);
        range.high = std::max(range.high, band.high);
    });
    m.valid_cells = range.cells;
    if (m.valid_cells > 0) {
        m.valid_min = range.low;
        m.valid_max = range.high;
    }

    m.scale.ramp = *ramp;
    m.scale.low = m.valid_min;
    m.scale.high = m.valid_max;
    // Probabilities keep their whole range, so that maps of two
    // distributions compare colour for colour.
    if (m.quantity == map_quantity::probability) {
        m.scale.low = 0;
        m.scale.high = 1;
    }
    if (m.quantity == map_quantity::reach)
        m.scale.type = value_scale::kind::single;
    else if (m.quantity == map_quantity::hazard) {
        m.scale.type = value_scale::kind::palette;
        m.matrix = inputs.matrix ? *inputs.matrix : default_hazard_matrix();
        for (std::int32_t code = hazard_class_count - 1; code >= 1; --code) {
            const class_colour& c = colour_of(static_cast<hazard_class>(code));
            m.scale.palette.push_back(
                {static_cast<double>(code), {c.red, c.green, c.blue}, c.name});
        }
    } else if (!style.breaks.empty()) {
        m.scale.type = value_scale::kind::classed;
        m.scale.breaks = style.breaks;
    }

    // An elevation grid without a DEM shades itself.
    m.has_shade = inputs.dem || kind == cell_kind::elevation;
    if (inputs.sources) {
        const header_and_values& s = *inputs.sources;
        m.source.resize(rows, cols, 0);
        for_matching_cells(h, s.header, [&](int r, int c, int orow, int ocol) {
            const float v = s.values(orow, ocol);
            m.source(r, c) = v >= 0.0f && v <= 360.0f && v != static_cast<float>(s.header.nodata);
        });
        m.has_sources = true;
    }
    m.warnings = inputs.warnings;
    for (std::string& w : lattice_warnings) m.warnings.push_back(std::move(w));
    for (std::string& w : result_warnings(m, file_name_of(inputs.result.header.file_name)))
        m.warnings.push_back(std::move(w));
    return out;
}

}  // namespace

map_preparation prepare_map(const map_inputs& inputs, const map_style& style) {
    map_preparation out = prepare_from(inputs, inputs.result.values, style);
    if (out.error.empty()) shade_map(out.map, inputs);
    return out;
}

map_preparation prepare_unshaded_map(map_inputs& inputs, const map_style& style) {
    map_preparation out = prepare_from(inputs, std::move(inputs.result.values), style);
    inputs.result.values = value_grid();
    if (inputs.sources) inputs.sources->values = value_grid();
    return out;
}

void shade_map(prepared_map& m, const map_inputs& inputs, const map_layout* picture) {
    const grid_header& h = m.header;
    // The relief: the DEM, or else the elevations themselves.
    const value_grid& relief = inputs.dem ? inputs.dem->values : m.values;
    const grid_header& relief_header = inputs.dem ? inputs.dem->header : h;
    if (picture && picture->den > 1 && !m.on_pixels) {
        // Whole pixels a cell already show every cell; here a pixel shows the
        // cell under its centre alone.
        const std::vector<int> rows = frame_pixel_rows(*picture, h.nrows);
        const std::vector<int> cols = frame_pixel_columns(*picture, h.ncols);
        // Row 0 the bottom pixel row, as the grids' row 0 is the south.
        const std::vector<int> south_first(rows.rbegin(), rows.rend());
        if (m.has_shade) {
            const lattice_shift shift = shift_between(h, relief_header);
            m.shade = hillshade_of_cells(relief, relief_header, m.sun,
                                         matching(south_first, shift.rows, relief_header.nrows),
                                         matching(cols, shift.cols, relief_header.ncols));
        }
        m.values = cells_at(m.values, south_first, cols);
        m.valid = cells_at(m.valid, south_first, cols);
        // fit_cells makes a cell smaller than a pixel only at one pixel
        // for den cells.
        if (m.has_sources)
            m.source = sources_in_blocks(m.source, picture->den, static_cast<int>(rows.size()),
                                         static_cast<int>(cols.size()));
        m.on_pixels = true;
        return;
    }
    if (!m.has_shade) return;
    const grid<std::uint8_t> shaded = hillshade(relief, relief_header, m.sun);
    if (&relief == &m.values) {
        m.shade = shaded;
        return;
    }
    m.shade.resize(h.nrows, h.ncols, 0);
    for_matching_cells(h, relief_header, [&](int r, int c, int orow, int ocol) {
        m.shade(r, c) = shaded(orow, ocol);
    });
}

}  // namespace velmora
