#include "maps/prepared_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "grids/coordinate_system.h"
#include "grids/file_dialogs.h"
#include "maps/result_warnings.h"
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

// Same cell size within a millionth of a cell, and edges that overlap.
std::string lattice_problem(const grid_header& result, const grid_header& other, const char* role) {
    const double tolerance = 1e-6 * std::fabs(result.dx);
    if (std::fabs(other.dx - result.dx) > tolerance || std::fabs(other.dy - result.dy) > tolerance)
        return "The " + std::string(role) + " " + name_of(other, role) + " has cells of " +
               std::to_string(other.dx) + " m and the result " + name_of(result, "grid") +
               " cells of " + std::to_string(result.dx) + " m: the map needs the same cell size";
    const bool apart = other.xmax + other.dx / 2 <= result.xmin - result.dx / 2 ||
                       other.xmin - other.dx / 2 >= result.xmax + result.dx / 2 ||
                       other.ymax + other.dy / 2 <= result.ymin - result.dy / 2 ||
                       other.ymin - other.dy / 2 >= result.ymax + result.dy / 2;
    if (apart)
        return "The " + std::string(role) + " " + name_of(other, role) +
               " does not overlap the result " + name_of(result, "grid");
    return {};
}

// Calls put(result_row, result_col, other_row, other_col) for every result
// cell that the other grid covers, the lattices matched to the nearest cell.
template <class F>
void for_matching_cells(const grid_header& result, const grid_header& other, F put) {
    const long col_shift = std::lround((result.xmin - other.xmin) / result.dx);
    const long row_shift = std::lround((result.ymin - other.ymin) / result.dy);
    for (int r = 0; r < result.nrows; ++r) {
        const long orow = r + row_shift;
        if (orow < 0 || orow >= other.nrows) continue;
        for (int c = 0; c < result.ncols; ++c) {
            const long ocol = c + col_shift;
            if (ocol < 0 || ocol >= other.ncols) continue;
            put(r, c, static_cast<int>(orow), static_cast<int>(ocol));
        }
    }
}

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

map_preparation prepare_map(const map_inputs& inputs, const map_style& style) {
    map_preparation out;
    prepared_map& m = out.map;
    const auto ramp = ramp_named(style.ramp);
    if (!ramp) {
        out.error = "Unknown colour ramp \"" + style.ramp + "\"; the ramps are " + ramp_name_list();
        return out;
    }
    const grid_header& h = inputs.result.header;
    if (inputs.dem) {
        out.error = lattice_problem(h, inputs.dem->header, "DEM");
        if (!out.error.empty()) return out;
    }
    if (inputs.sources) {
        out.error = lattice_problem(h, inputs.sources->header, "source grid");
        if (!out.error.empty()) return out;
    }

    m.header = h;
    m.values = inputs.result.values;
    m.quantity = inputs.quantity;
    m.title = inputs.title;
    m.caption = inputs.caption;
    const std::string system = coordinate_system_name(system_of(inputs));
    if (!system.empty()) m.caption.insert(m.caption.begin(), "Coordinates: " + system);
    m.sun = style.sun;
    const int rows = m.values.rows();
    const int cols = m.values.cols();
    m.valid.resize(rows, cols, 0);
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    const cell_kind kind = cell_kind_of(m.quantity);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const float v = m.values(r, c);
            if (!is_valid_cell(v, h.nodata, kind)) continue;
            // No hazard: the ground shows through.
            if (m.quantity == map_quantity::hazard && !(v >= 1)) continue;
            m.valid(r, c) = 1;
            ++m.valid_cells;
            lo = std::min(lo, static_cast<double>(v));
            hi = std::max(hi, static_cast<double>(v));
        }
    if (m.valid_cells > 0) {
        m.valid_min = lo;
        m.valid_max = hi;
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
    const header_and_values* relief = inputs.dem ? &*inputs.dem : nullptr;
    if (!relief && kind == cell_kind::elevation) relief = &inputs.result;
    if (relief) {
        const grid<std::uint8_t> shaded = hillshade(relief->values, relief->header, style.sun);
        m.shade.resize(rows, cols, 0);
        for_matching_cells(h, relief->header, [&](int r, int c, int orow, int ocol) {
            m.shade(r, c) = shaded(orow, ocol);
        });
        m.has_shade = true;
    }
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
    for (std::string& w : result_warnings(m, file_name_of(inputs.result.header.file_name)))
        m.warnings.push_back(std::move(w));
    return out;
}

}  // namespace velmora
