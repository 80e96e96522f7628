/*
 * Checks a slope distribution and evaluates its cumulative probability. The evaluation does no
 * checking of its own, so it relies on parameters that distribution_problem accepts.
 */
#include "engine/slope_distribution.h"

#include <cmath>

#include "grids/number_text.h"

namespace velmora {

namespace {

// False for a value that is not a number.
bool is_slope(double v) { return v >= 0 && v <= 90; }

}  // namespace

std::optional<std::string> distribution_problem(const slope_distribution& d) {
    if (d.shape == slope_distribution::kind::normal) {
        if (!is_slope(d.first))
            return "Mean cone slope " + short_form(d.first) +
                   ": it must lie between 0 and 90 degrees";
        if (!(d.second > 0))
            return "Standard deviation " + short_form(d.second) + ": it must be above 0";
        // Infinity passes the test above, so it is caught here.
        if (!std::isfinite(d.second)) return "Standard deviation: it must be a finite number";
        return std::nullopt;
    }
    if (!is_slope(d.first) || !is_slope(d.second))
        return "Cone slope range " + short_form(d.first) + ":" + short_form(d.second) +
               ": both slopes must lie between 0 and 90 degrees";
    if (d.first > d.second)
        return "Cone slope range " + short_form(d.first) + ":" + short_form(d.second) +
               ": the first slope must not be above the second";
    return std::nullopt;
}

double probability_of_reach(double angle, const slope_distribution& d) {
    if (d.shape == slope_distribution::kind::normal) {
        // With mean 30 and deviation 2, an angle of 32 gives about 0.84.
        return 0.5 * std::erfc(-(angle - d.first) / (d.second * std::sqrt(2.0)));
    }
    // Tested first so that a range of zero width never reaches the division below. For 20 to 40,
    // an angle of 25 gives 5 / 20 = 0.25.
    if (angle >= d.second) return 1.0;
    if (angle < d.first) return 0.0;
    return (angle - d.first) / (d.second - d.first);
}

}  // namespace velmora
