/*
 * Works out a SHA-256 key over the project file, the run's parameters, both input files and the
 * tile layout, so that a change in one of them gives another key. digest_inputs comes first,
 * because run_key hashes the digests it fills in rather than the input files themselves.
 * key_reading does both on a thread of its own, and result joins that thread before it reads the
 * fields they share, which therefore need no lock.
 */
#include "mpi/run_key.h"

#include <filesystem>
#include <system_error>

#include "platform/file_checksum.h"

namespace velmora::mpi {
namespace {

// A file's digest, and its .aux.xml's when there is one.
[[nodiscard]] bool digest_input(const std::string& path, std::string& digest, bool& has_side,
                                std::string& side_digest, std::string& error) {
    if (!sha256_of_file(path, digest, error)) return false;
    const std::string side = path + ".aux.xml";
    std::error_code ec;
    has_side = std::filesystem::exists(side, ec);
    return !has_side || sha256_of_file(side, side_digest, error);
}

void add_file(sha256& hash, const std::string& path, const std::string& digest) {
    hash.add_text(path);
    hash.add_text(digest);
}

void add_input(sha256& hash, const std::string& path, const std::string& digest, bool has_side,
               const std::string& side_digest) {
    add_file(hash, path, digest);
    // The flag is hashed even when false, so adding or removing the side file changes the key.
    hash.add_value(has_side);
    if (has_side) add_file(hash, path + ".aux.xml", side_digest);
}

}  // namespace

bool digest_inputs(const project_parameters& p, input_digests& out, std::string& error) {
    // The sources keep their own error text, since both readings may fail at the same moment and
    // must not write one string together.
    std::string sources_error;
    bool sources_ok = false;
    const auto sources = [&] {
        sources_ok = digest_input(p.source_file_name, out.sources, out.sources_side,
                                  out.sources_side_digest, sources_error);
    };
    std::thread other;
    try {
        other = std::thread(sources);
    } catch (const std::system_error&) {
        sources();  // one after the other
    }
    const bool dem_ok =
        digest_input(p.dem_file_name, out.dem, out.dem_side, out.dem_side_digest, error);
    // The join comes before every return: the thread writes to this function's locals, and
    // destroying a joinable std::thread ends the program. When both readings fail, the DEM's error
    // is the one reported.
    if (other.joinable()) other.join();
    if (!dem_ok) return false;
    if (!sources_ok) error = sources_error;
    return sources_ok;
}

bool run_key(const project_parameters& p, const tile_plan& plan, std::int32_t cols,
             const input_digests& inputs, digest& key, std::string& error) {
    sha256 hash;
    std::string project;
    if (!sha256_of_file(p.project_file_name, project, error)) return false;
    add_file(hash, p.project_file_name, project);
    hash.add_value(p.method);
    hash.add_value(p.value_method);
    hash.add_value(p.cone_angle);
    hash.add_value(p.angle_option);
    hash.add_value(p.direction_angle);
    hash.add_value(p.range_direction);
    hash.add_value(p.speed_factor);
    hash.add_value(p.mean_block_mass);
    hash.add_value(p.use_all_values);
    add_input(hash, p.dem_file_name, inputs.dem, inputs.dem_side, inputs.dem_side_digest);
    add_input(hash, p.source_file_name, inputs.sources, inputs.sources_side,
              inputs.sources_side_digest);
    // The same 1000 rows cut by 100 or by 200 give different keys, as tile 1 would then cover
    // other rows.
    hash.add_value(plan.rows);
    hash.add_value(plan.rows_per_tile);
    hash.add_value(cols);
    key = hash.finish();
    return true;
}

key_reading::key_reading(const project_parameters& parameters, tile_plan plan, std::int32_t cols)
    : parameters_(parameters), plan_(plan), cols_(cols) {
    try {
        thread_ = std::thread([this] { work(); });
    } catch (const std::system_error&) {
        // Worked out when it is asked for.
    }
}

key_reading::~key_reading() {
    if (thread_.joinable()) thread_.join();
}

void key_reading::work() {
    ok_ = digest_inputs(parameters_, inputs_, error_) &&
          run_key(parameters_, plan_, cols_, inputs_, key_, error_);
    // Set after a failure too, so result repeats the stored error instead of reading the files
    // again.
    done_ = true;
}

bool key_reading::result(digest& key, input_digests& inputs, std::string& error) {
    if (thread_.joinable()) thread_.join();
    if (!done_) work();
    key = key_;
    inputs = inputs_;
    error = error_;
    return ok_;
}

}  // namespace velmora::mpi
