#pragma once
#include <cstdint>
#include <string>

#include "engine/fast/compute_cone_band.h"
#include "grids/coded_grid.h"
#include "grids/grid_row_source.h"
#include "mpi/tile_plan.h"
#include "platform/platform.h"

namespace velmora::mpi {

// The finished tiles of a run, kept beside its output in the folder
// "<output>.tiles" until the output is written: one file per tile with the
// run's key, the tile's rows, its summary and its result cells (native
// byte order: the files are read back by the same program on the same
// machines). A tile's file is written whole or not at all (through a
// temporary renamed over it), so a run that is killed leaves only finished
// tiles; a file whose key is not the run's belongs to another run and counts
// as missing.
class tile_store {
  public:
    tile_store(std::string output_path, std::uint64_t key, tile_plan plan, std::int32_t cols);

    const std::string& folder() const { return folder_; }
    std::string path_of(std::int32_t t) const;

    // Creates the folder; false with the system's description in error.
    [[nodiscard]] bool make_folder(std::string& error) const;
    // True when tile t's file is there, whole, and of this run.
    [[nodiscard]] bool finished(std::int32_t t) const;
    // Records tile t; false with the system's description in error.
    [[nodiscard]] bool save(std::int32_t t, const coded_grid& rows, cone_band_summary summary,
                            std::string& error) const;
    // Tile t's summary; false when its file cannot be read as this run's.
    [[nodiscard]] bool summary(std::int32_t t, cone_band_summary& out) const;
    // Tile t's cells into rows (codes when in_codes, else values), sized to
    // the tile; false when its file cannot be read as this run's.
    [[nodiscard]] bool load(std::int32_t t, bool in_codes, coded_grid& rows) const;
    // Removes the folder and the tiles in it, once the output is written.
    void remove_all() const;

    const tile_plan& plan() const { return plan_; }

  private:
    std::string folder_;
    std::uint64_t key_;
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
