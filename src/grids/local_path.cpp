/*
 * Judges a path by its text alone, without touching the disk.
 */
#include "grids/local_path.h"

namespace velmora {

bool names_no_local_file(const std::string& path) {
    return path.rfind("/vsi", 0) == 0 || path.find("://") != std::string::npos;
}

}  // namespace velmora
