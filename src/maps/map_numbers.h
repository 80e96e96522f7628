#pragma once
#include <string>
#include <vector>

namespace velmora {

// Round values (1, 2 or 5 times a power of ten apart) between low and high,
// about count of them.
std::vector<double> nice_ticks(double low, double high, int count);
// The largest 1, 2 or 5 times a power of ten not above limit.
double nice_length_below(double limit);

// Decimals that tell apart values across the range (0 to 4).
int label_decimals(double low, double high);
std::string value_text(double v, int decimals);
// As value_text, with the whole part of a number of five digits or more in
// groups of three parted by a no-break space: "4 679 250", "12 345.67".
std::string grouped_text(double v, int decimals);
// A map coordinate, whole metres without a fraction when whole.
std::string coordinate_text(double v);
// "500 m", "2 km".
std::string distance_text(double metres);

}  // namespace velmora
