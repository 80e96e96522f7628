#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "maps/colour_ramps.h"

namespace velmora {

// How values turn into colours: a continuous ramp from low to high, classes
// between increasing breaks (below the first break, between two, above the
// last), one colour for every valid cell (a reach), or a colour and a name
// for each of a few codes (hazard classes).
struct palette_entry {
    double code = 0;
    map_colour colour;
    std::string label;
};

struct value_scale {
    enum class kind { continuous, classed, single, palette };
    kind type = kind::continuous;
    double low = 0;
    double high = 0;
    std::vector<double> breaks;
    colour_ramp ramp;
    map_colour single{230, 85, 13};
    std::vector<palette_entry> palette;  // highest code first

    map_colour colour_of(double value) const;
    // Classes only: the number of classes (breaks + 1) and the colour of class k.
    int class_count() const { return static_cast<int>(breaks.size()) + 1; }
    map_colour class_colour(int k) const;
    int class_of(double value) const;
};

// "2,5,10,20" into its breaks. nullopt with a message when a field is not a
// number or the breaks do not increase strictly.
struct parsed_classes {
    std::vector<double> breaks;
    std::string error;  // empty when parsed
};
// More limits than most_class_limits are refused: the legend gives each
// class a line, and the page grows with them.
inline constexpr std::size_t most_class_limits = 99;
parsed_classes parse_classes(const std::string& list);

}  // namespace velmora
