#pragma once
#include <string>

namespace velmora {

// The file of the frequency of blocks with at least `energy` kJ beside the
// frequency file `path` of every block: the threshold before the ending,
// "freq.asc" and 300 giving "freq_300kJ.asc".
std::string energy_band_path(const std::string& path, double energy);

}  // namespace velmora
