#pragma once
#include <string>

namespace velmora {

// True for names GDAL takes for something other than a file on this
// computer: its virtual file systems (/vsizip/, /vsicurl/, ...) and addresses
// with a scheme. Such names are refused before GDAL sees them, so that a file
// given as input cannot make the program read or fetch what it names.
[[nodiscard]] bool names_no_local_file(const std::string& path);

}  // namespace velmora
