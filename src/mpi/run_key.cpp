#include "mpi/run_key.h"

#include <filesystem>
#include <system_error>

#include "platform/file_checksum.h"

namespace velmora::mpi {
namespace {

// The file's name and the SHA-256 of its content.
[[nodiscard]] bool add_file(sha256& hash, const std::string& path, std::string& error) {
    std::string content;
    if (!sha256_of_file(path, content, error)) return false;
    hash.add_text(path);
    hash.add_text(content);
    return true;
}

// The file and its .aux.xml when there is one.
[[nodiscard]] bool add_input(sha256& hash, const std::string& path, std::string& error) {
    if (!add_file(hash, path, error)) return false;
    const std::string side = path + ".aux.xml";
    std::error_code ec;
    const bool has_side = std::filesystem::exists(side, ec);
    hash.add_value(has_side);
    return !has_side || add_file(hash, side, error);
}

}  // namespace

bool run_key(const project_parameters& p, const tile_plan& plan, std::int32_t cols, digest& key,
             std::string& error) {
    sha256 hash;
    if (!add_file(hash, p.project_file_name, error)) return false;
    hash.add_value(p.method);
    hash.add_value(p.value_method);
    hash.add_value(p.cone_angle);
    hash.add_value(p.angle_option);
    hash.add_value(p.direction_angle);
    hash.add_value(p.range_direction);
    hash.add_value(p.speed_factor);
    hash.add_value(p.mean_block_mass);
    hash.add_value(p.use_all_values);
    if (!add_input(hash, p.dem_file_name, error) || !add_input(hash, p.source_file_name, error))
        return false;
    hash.add_value(plan.rows);
    hash.add_value(plan.rows_per_tile);
    hash.add_value(cols);
    key = hash.finish();
    return true;
}

}  // namespace velmora::mpi
