#pragma once
#include <cstdint>
#include <string>

namespace velmora {

// The bytes of the file that hold data. The holes of a sparse file read as
// NUL bytes, which no grid value or separator is, so only the data parts can
// hold the grid: a 1 GB file that occupies 4 KB is judged by its 4 KB. A file
// system that cannot tell holes apart answers the whole size; 0 for anything
// that is not a regular file.
std::uintmax_t data_bytes_of(const std::string& path);

}  // namespace velmora
