#pragma once
#include <cstdint>
#include <string>

#include "engine/fast/compute_cone_band.h"
#include "grids/coded_grid.h"
#include "grids/grid_row_source.h"
#include "mpi/tile_plan.h"
#include "platform/platform.h"
#include "platform/sha256.h"

namespace velmora::mpi {

// What a tile's file was found to be.
enum class tile_state {
    sound,       // whole, of this run, its checksum right
    missing,     // no file
    unreadable,  // a link, a device, a folder or a file that cannot be opened
    foreign,     // recorded by another run, from other inputs or other tiles
    damaged,     // cut short, grown, or its cells or head changed since
};

// The finished tiles of a run, kept beside its output in the folder
// "<output>.tiles" until the output is written: one file per tile with the
// run's key, the tile's rows, its summary, the SHA-256 of all these and of
// the result cells, then the cells (native byte order: the files are read
// back by the same program on the same machines). A tile's file is written
// whole or not at all (through a temporary renamed over it), so a run that
// is killed leaves only finished tiles. It is not waited for on the disk: a
// tile a power loss left empty or cut short fails its check and is computed
// again.
//
// The folder is made by the run itself, mode 0700; a folder that is a link,
// belongs to another user or is open to others was not, and is refused. Only
// regular files are read as tiles (a link is never followed), and only tiles
// with this run's key are removed.
class tile_store {
  public:
    tile_store(std::string output_path, const digest& key, tile_plan plan, std::int32_t cols);

    const std::string& folder() const { return folder_; }
    std::string path_of(std::int32_t t) const;

    // Creates the folder, or takes the one an earlier run made; false with
    // the folder's name and the problem in error.
    [[nodiscard]] bool make_folder(std::string& error) const;
    // Reads tile t's file whole; unless sound, problem says what is wrong
    // with it ("fails its checksum").
    [[nodiscard]] tile_state check(std::int32_t t, std::string& problem) const;
    // Records tile t, replacing whatever has its name in the folder; false
    // with the system's description in error.
    [[nodiscard]] bool save(std::int32_t t, const coded_grid& rows, cone_band_summary summary,
                            std::string& error) const;
    // Tile t's summary; false when its file cannot be read as this run's.
    [[nodiscard]] bool summary(std::int32_t t, cone_band_summary& out) const;
    // Tile t's cells into rows (codes when in_codes, else values), sized to
    // the tile; false when its file cannot be read as this run's or fails
    // its checksum.
    [[nodiscard]] bool load(std::int32_t t, bool in_codes, coded_grid& rows) const;
    // Removes this run's tiles and then the folder when nothing else is in
    // it, once the output is written.
    void remove_all() const;

    const tile_plan& plan() const { return plan_; }

  private:
    std::string folder_;
    digest key_;
    tile_plan plan_;
    std::int32_t cols_;
};

// The rows of the whole result, fetched tile by tile from the store as the
// writer asks for them: one tile in memory at a time.
class stored_rows final : public grid_row_source {
  public:
    stored_rows(const tile_store& store, bool in_codes, platform& ui)
        : store_(store), in_codes_(in_codes), ui_(ui) {}
    [[nodiscard]] bool in_codes() const override { return in_codes_; }
    const std::int32_t* code_row(int r) override;
    const float* value_row(int r) override;

  private:
    // The tile of row r in memory; false (message shown) when it cannot be read.
    [[nodiscard]] bool fetch(int r);

    const tile_store& store_;
    bool in_codes_;
    platform& ui_;
    std::int32_t tile_ = -1;
    coded_grid rows_;
};

}  // namespace velmora::mpi
