#include "mpi/run_key.h"

#include <filesystem>
#include <system_error>

namespace velmora::mpi {
namespace {

// The file's name and content, and those of its .aux.xml when there is one.
[[nodiscard]] bool add_input(sha256& hash, const std::string& path, std::string& error) {
    hash.add_text(path);
    if (!hash.add_file(path, error)) return false;
    const std::string side = path + ".aux.xml";
    std::error_code ec;
    const bool has_side = std::filesystem::exists(side, ec);
    hash.add_value(has_side);
    return !has_side || hash.add_file(side, error);
}

}  // namespace

bool run_key(const project_parameters& p, const tile_plan& plan, std::int32_t cols, digest& key,
             std::string& error) {
    sha256 hash;
    hash.add_text(p.project_file_name);
    if (!hash.add_file(p.project_file_name, error)) return false;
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
