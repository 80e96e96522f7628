#include "platform/same_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace velmora {

bool same_file(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat first {
    }, second{};
    const bool a_exists = ::stat(a.c_str(), &first) == 0;
    const bool b_exists = ::stat(b.c_str(), &second) == 0;
    if (a_exists && b_exists) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // One or both not there (or not reachable now): the names themselves,
    // made absolute and normal, with the links of the folders that exist
    // followed.
    std::error_code ec_a, ec_b;
    const std::filesystem::path pa = std::filesystem::weakly_canonical(a, ec_a);
    const std::filesystem::path pb = std::filesystem::weakly_canonical(b, ec_b);
    if (ec_a || ec_b) {
        return std::filesystem::absolute(a, ec_a).lexically_normal() ==
               std::filesystem::absolute(b, ec_b).lexically_normal();
    }
    return pa == pb;
}

}  // namespace velmora
