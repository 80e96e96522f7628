#pragma once
#include <cstdint>

#include "grids/coded_grid.h"

namespace velmora {

class grid_output;
struct text_row_layout;

// The rows of a grid being written, asked for one at a time in the order
// the layout writes them, so a grid need not stand whole in the memory:
// codes (reach and count results) or values.
class grid_row_source {
  public:
    virtual ~grid_row_source() = default;
    [[nodiscard]] virtual bool in_codes() const = 0;
    // True when every row can be asked for at any time, from several threads
    // at once, never fails and stays valid (a grid in memory): the writer may
    // then format rows in parallel.
    [[nodiscard]] virtual bool rows_at_hand() const { return false; }
    // The ncols cells of row r; valid until the next call. nullptr when the
    // row cannot be had: the source has shown why, and the writing stops.
    virtual const std::int32_t* code_row(int r) = 0;
    virtual const float* value_row(int r) = 0;

    // True for a source that writes the text of its rows itself, straight
    // into the output's temporary after the header (the processes of a job
    // each writing their share at its place). A text writer whose output has
    // a temporary then hands it over through place_text instead of asking
    // for the rows; an output written in place asks for them as usual.
    [[nodiscard]] virtual bool places_own_text() const { return false; }
    // Puts the rows' text, in the layout, after what `out` holds and gives
    // `out` the end back (grid_output::hand_over, take_back). False when the
    // rows could not be written (the source has said why).
    [[nodiscard]] virtual bool place_text(grid_output& out, const text_row_layout& layout) {
        (void)out;
        (void)layout;
        return false;
    }
};

// The rows of a grid in memory: its codes when ready, its values otherwise.
class whole_grid_rows final : public grid_row_source {
  public:
    explicit whole_grid_rows(const coded_grid& grid) : grid_(grid) {}
    [[nodiscard]] bool in_codes() const override { return grid_.ready; }
    [[nodiscard]] bool rows_at_hand() const override { return true; }
    const std::int32_t* code_row(int r) override { return grid_.codes.row(r); }
    const float* value_row(int r) override { return grid_.values.row(r); }

  private:
    const coded_grid& grid_;
};

}  // namespace velmora
