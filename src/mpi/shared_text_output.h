#pragma once
#include <cstdint>
#include <ostream>

#include "grids/grid_row_source.h"
#include "mpi/mpi_job.h"
#include "mpi/tile_store.h"
#include "platform/platform.h"

namespace velmora::mpi {

// A text output (ESRI or Surfer) written by all the processes together: the
// first process writes the header into the output's temporary, then every
// process formats the rows of its run of tiles (read_tiles_of's) on its
// threads and writes that text at its place after the header, the runs
// following one another in the order of the file; the first process then
// writes the side files and moves the temporary over the target as one
// writer does. The bytes are those of one process.
//
// The rows of the whole result for the first process's writer: its own
// share placed with the others' when the output has a temporary, else
// fetched tile by tile from the store as stored_rows does.
class shared_text_rows final : public grid_row_source {
  public:
    shared_text_rows(const mpi_job& job, const tile_store& store, bool in_codes, platform& ui,
                     std::ostream& err, int threads)
        : job_(job), store_(store), fetched_(store, in_codes, ui), err_(err), threads_(threads) {}
    [[nodiscard]] bool in_codes() const override { return fetched_.in_codes(); }
    const std::int32_t* code_row(int r) override { return fetched_.code_row(r); }
    const float* value_row(int r) override { return fetched_.value_row(r); }
    [[nodiscard]] bool places_own_text() const override { return true; }
    [[nodiscard]] bool place_text(grid_output& out, const text_row_layout& layout) override;

    // Once the writing is over: tells the other processes that there is no
    // share to write when the writer never came to the rows (a refusal, an
    // output written in place). Every process but the first waits for
    // place_text or this.
    void release_others();

  private:
    const mpi_job& job_;
    const tile_store& store_;
    stored_rows fetched_;
    std::ostream& err_;
    int threads_;
    bool told_ = false;
};

// A process other than the first: waits for the first one to come to the
// rows and writes its share when told to. False when its share could not be
// written (the message written to err) or another process's failed.
[[nodiscard]] bool write_share_when_told(const mpi_job& job, const tile_store& store, bool in_codes,
                                         std::ostream& err, int threads);

}  // namespace velmora::mpi
