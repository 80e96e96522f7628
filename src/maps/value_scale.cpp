/*
 * Turns a value into a colour by the kind of scale, and reads the list of class limits. Finding a
 * class relies on strictly increasing breaks, which the parser checks as it reads.
 */
#include "maps/value_scale.h"

#include <charconv>
#include <cmath>

namespace velmora {

// A value equal to a limit belongs to the class above it: with the breaks 2, 5, 10, 20 the value 5
// gives class 2, and 25 gives class 4.
int value_scale::class_of(double value) const {
    int k = 0;
    while (k < static_cast<int>(breaks.size()) && value >= breaks[k]) ++k;
    return k;
}

map_colour value_scale::class_colour(int k) const {
    const int n = class_count();
    return ramp.at(n > 1 ? static_cast<double>(k) / (n - 1) : 0.0);
}

map_colour value_scale::colour_of(double value) const {
    switch (type) {
        case kind::single:
            return single;
        case kind::classed:
            return class_colour(class_of(value));
        case kind::palette:
            for (const palette_entry& e : palette)
                if (e.code == value) return e.colour;
            return single;
        case kind::continuous:
            break;
    }
    // When low equals high there is nothing to divide by, and the middle of the ramp is taken.
    const double span = high - low;
    return ramp.at(span > 0 ? (value - low) / span : 0.5);
}

parsed_classes parse_classes(const std::string& list) {
    parsed_classes out;
    std::size_t start = 0;
    // Equality lets an empty last field be seen, so "2,5," and an empty list are refused, while
    // "2,5" ends with start one past the size.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string field = list.substr(start, comma - start);
        double v = 0;
        const char* first = field.data();
        const char* last = field.data() + field.size();
        const auto [end, ec] = std::from_chars(first, last, v);
        // from_chars stops at the first character it cannot use, so "5x" leaves end short of last;
        // it also reads "inf" and "nan", which isfinite turns away.
        if (field.empty() || ec != std::errc{} || end != last || !std::isfinite(v)) {
            out.error = "--classes: \"" + field + "\" is not a number";
            return out;
        }
        if (!out.breaks.empty() && v <= out.breaks.back()) {
            out.error = "--classes: the class limits must increase (" + field +
                        " follows a larger or equal limit)";
            return out;
        }
        if (out.breaks.size() == most_class_limits) {
            out.error = "--classes: at most " + std::to_string(most_class_limits) +
                        " class limits (" + std::to_string(most_class_limits + 1) +
                        " classes) fit a legend";
            return out;
        }
        out.breaks.push_back(v);
        start = comma + 1;
    }
    return out;
}

}  // namespace velmora
