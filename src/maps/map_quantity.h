#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "tools/value_statistics.h"

namespace velmora {

// What the cells of a mapped grid hold.
enum class map_quantity {
    reach,
    count,
    energy,
    velocity,
    envelope,
    elevation,
    value,
    angle,        // the steepest cone slope that reaches the cell [degrees]
    probability,  // of reach, 0 to 1
    hazard,       // the class of a hazard matrix: 1 residual, 2 low, 3 medium, 4 high
};

// The legend's heading: the quantity and its unit ("Block velocity [m/s]").
std::string quantity_heading(map_quantity q);
// The unit alone ("m/s", "\u00b0"), empty for reach, a probability and a plain value.
std::string quantity_unit(map_quantity q);
// Elevations (DEM, envelope) count -1 as a value; results mark unreached cells -1.
cell_kind cell_kind_of(map_quantity q);

// The quantity of a run's output type (the project's method).
map_quantity quantity_of_method(std::int32_t method);

// reach, count, energy, velocity, envelope, elevation, value, angle, probability, hazard.
std::optional<map_quantity> quantity_named(std::string_view name);
inline constexpr const char* quantity_name_list =
    "reach, count, energy, velocity, envelope, elevation, value, angle, probability, hazard";
// The names above, one by one.
std::vector<std::string> quantity_names();

// A grid given without its project: whole numbers that are all 1 are a
// reach, other whole numbers a count, a grid without an empty cell an
// elevation. Of the other grids, one whose values lie between 0 and 1 is a
// probability of reach, and one whose values lie above 0 and up to exactly 90
// a reach-angle map (a source reaches its own cell under any slope, so the
// map's maximum is 90°); anything else is a plain value.
map_quantity guessed_quantity(const value_grid& values, const grid_header& header);

}  // namespace velmora
