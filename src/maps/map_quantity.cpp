/*
 * Ties each kind of mapped value to its legend text, its unit and the rule for empty cells. A
 * quantity comes from a run's method number, from a name found in quantity_table, or from
 * guessed_quantity, which judges by the cells alone. A new quantity needs its place in the
 * heading, in the table and, where they differ from the defaults, in the unit and cell kind.
 */
#include "maps/map_quantity.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {

std::string quantity_heading(map_quantity q) {
    switch (q) {
        case map_quantity::reach:
            return "Reach of the blocks";
        case map_quantity::count:
            return "Sources reaching the cell [number of sources]";
        case map_quantity::energy:
            return "Block energy [kJ]";
        case map_quantity::velocity:
            return "Block velocity [m/s]";
        case map_quantity::envelope:
            return "Cone envelope [m a.s.l.]";
        case map_quantity::elevation:
            return "Elevation [m a.s.l.]";
        case map_quantity::angle:
            return "Reach angle [\u00b0]";
        case map_quantity::probability:
            return "Probability of reach";
        case map_quantity::hazard:
            return "Hazard";
        case map_quantity::value:
            break;
    }
    // Reached by value, and by a number outside the enum.
    return "Value";
}

std::string quantity_unit(map_quantity q) {
    switch (q) {
        case map_quantity::count:
            return "number of sources";
        case map_quantity::energy:
            return "kJ";
        case map_quantity::velocity:
            return "m/s";
        case map_quantity::envelope:
        case map_quantity::elevation:
            return "m a.s.l.";
        case map_quantity::angle:
            return "\u00b0";
        // Reach, probability, hazard and value have no unit.
        default:
            return "";
    }
}

cell_kind cell_kind_of(map_quantity q) {
    return q == map_quantity::envelope || q == map_quantity::elevation ? cell_kind::elevation
                                                                       : cell_kind::result;
}

map_quantity quantity_of_method(std::int32_t method) {
    switch (method) {
        case 1:
            return map_quantity::count;
        case 2:
            return map_quantity::energy;
        case 3:
            return map_quantity::velocity;
        case 4:
            return map_quantity::envelope;
        // Any other number, 0 included, counts as a reach.
        default:
            return map_quantity::reach;
    }
}

namespace {

// Serves both quantity_named and quantity_names. The header's quantity_name_list repeats these
// names by hand, so the two have to change together.
constexpr std::pair<const char*, map_quantity> quantity_table[] = {
    {"reach", map_quantity::reach},
    {"count", map_quantity::count},
    {"energy", map_quantity::energy},
    {"velocity", map_quantity::velocity},
    {"envelope", map_quantity::envelope},
    {"elevation", map_quantity::elevation},
    {"value", map_quantity::value},
    {"angle", map_quantity::angle},
    {"probability", map_quantity::probability},
    {"hazard", map_quantity::hazard},
};

}  // namespace

// The name must match exactly, case included; otherwise the answer is empty.
std::optional<map_quantity> quantity_named(std::string_view name) {
    for (const auto& [n, q] : quantity_table)
        if (name == n) return q;
    return std::nullopt;
}

std::vector<std::string> quantity_names() {
    std::vector<std::string> names;
    for (const auto& entry : quantity_table) names.emplace_back(entry.first);
    return names;
}

// One pass gathers the facts, then the first test that holds decides, so their order matters: a
// mix of whole 0 and 1 is a count and does not get as far as the probability test. If the grid has
// cells but all are empty, whole and only_ones keep their starting values and the answer is reach.
map_quantity guessed_quantity(const value_grid& values, const grid_header& header) {
    bool whole = true;
    bool only_ones = true;
    bool any_invalid = false;
    double lo = 0;
    double hi = 0;
    bool any_valid = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float v = values.data()[i];
        if (!is_valid_cell(v, header.nodata, cell_kind::result)) {
            any_invalid = true;
            continue;
        }
        if (v != std::floor(v)) whole = false;
        if (v != 1.0f) only_ones = false;
        // The first valid cell sets both bounds. Starting from 0 instead would give values from
        // 12.5 to 90 a low of 0, and the angle test would fail.
        lo = any_valid ? std::min<double>(lo, v) : v;
        hi = any_valid ? std::max<double>(hi, v) : v;
        any_valid = true;
    }
    if (!any_invalid) return map_quantity::elevation;
    if (whole) return only_ones ? map_quantity::reach : map_quantity::count;
    if (lo >= 0 && hi <= 1) return map_quantity::probability;
    if (lo > 0 && hi == 90) return map_quantity::angle;
    return map_quantity::value;
}

}  // namespace velmora
