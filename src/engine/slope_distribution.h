#pragma once
#include <optional>
#include <string>

namespace velmora {

// A distribution of the cone slope [degrees]: normal (first the mean, second
// the standard deviation) or uniform (first the lowest, second the steepest
// slope).
struct slope_distribution {
    enum class kind { normal, uniform };
    kind shape = kind::normal;
    double first = 0;
    double second = 0;
};

// What is wrong with the distribution, in words for a message; nothing when
// it is sound: a mean within 0–90 and a standard deviation above 0, or a
// range within 0–90 whose lowest slope is not above its steepest.
std::optional<std::string> distribution_problem(const slope_distribution& d);

// The probability that a cone slope β drawn from d reaches a cell of reach
// angle `angle`: P(β ≤ angle), Φ((angle − mean)/sd) or the share of the
// range at or below the angle.
double probability_of_reach(double angle, const slope_distribution& d);

}  // namespace velmora
