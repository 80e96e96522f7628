#pragma once
#include <string>

namespace velmora {

// The SHA-256 of a file's bytes as 64 lower-case hexadecimal digits, which
// says whether an input is still the one a result was made from. False, with
// the file's path and the system's description in error, when the file
// cannot be read to its end.
[[nodiscard]] bool sha256_of_file(const std::string& path, std::string& digest, std::string& error);

}  // namespace velmora
