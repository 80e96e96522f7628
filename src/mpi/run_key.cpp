#include "mpi/run_key.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace velmora::mpi {
namespace {

// FNV-1a over the bytes fed in.
class fingerprint {
  public:
    void add_bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    template <class T>
    void add(const T& value) {
        add_bytes(&value, sizeof value);
    }
    void add(const std::string& text) {
        add(text.size());
        add_bytes(text.data(), text.size());
    }
    // The file's name, size and time of last change (what tells a changed input).
    void add_file(const std::string& path) {
        add(path);
        std::error_code ec;
        add(static_cast<std::uint64_t>(std::filesystem::file_size(path, ec)));
        const auto changed = std::filesystem::last_write_time(path, ec);
        add(static_cast<std::int64_t>(changed.time_since_epoch().count()));
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::uint64_t run_key(const project_parameters& p, const tile_plan& plan) {
    fingerprint f;
    f.add(p.method);
    f.add(p.value_method);
    f.add(p.cone_angle);
    f.add(p.angle_option);
    f.add(p.direction_angle);
    f.add(p.range_direction);
    f.add(p.speed_factor);
    f.add(p.mean_block_mass);
    f.add(p.use_all_values);
    f.add_file(p.dem_file_name);
    f.add_file(p.source_file_name);
    f.add(plan.rows);
    f.add(plan.rows_per_tile);
    return f.value();
}

}  // namespace velmora::mpi
