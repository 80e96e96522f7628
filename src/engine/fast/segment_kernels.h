#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/cone_arithmetic.h"
#include "engine/cone_mode.h"
#include "engine/fast/fused_segment.h"
#include "engine/fast/source_reach.h"

namespace velmora {

// The instruction sets the fused kernels are built for, chosen at run time.
// IEEE arithmetic gives the same bits at every vector width (no contraction
// into fused multiply-adds), so the choice changes the speed only.
enum class kernel_isa { baseline, avx2, avx512 };

// Answers the number of cells that passed; see fused_segment.
using segment_kernel = std::int32_t (*)(const segment_cells&, const cone_pair&);

[[nodiscard]] bool kernel_isa_supported(kernel_isa isa);
const char* kernel_isa_name(kernel_isa isa);

// The widest set this processor has, or the one the environment variable
// VELMORA_KERNELS names ("baseline", "avx2", "avx512") when the processor
// has it.
kernel_isa chosen_kernel_isa();

// The fused kernel of a mode for a set the processor has; none for the
// reach-angle map (reach_angle_kernel_of) and for the reach mode with a
// direction limit. `directed`: with the direction test of the segment's
// sector.
segment_kernel segment_kernel_of(cone_mode mode, kernel_isa isa, bool directed = false);

// One row of a source's cells for the kernels that take many rows at once:
// cells first .. first + count - 1 of row `row`, delta_y its offset from
// the source's row [m].
struct segment_row {
    std::int32_t row;
    std::int32_t first;
    std::int32_t count;
    double delta_y;
};

// The segment of row r of a source whose cells `s` hold row 0 of its grids.
inline segment_cells segment_of_row(const segment_cells& s, const segment_row& r) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(r.row) * s.row_cells;
    segment_cells cells = s;
    cells.ground = s.ground + at;
    cells.sums = s.sums + at;
    if (s.contributions) cells.contributions = s.contributions + at;
    cells.first = r.first;
    cells.count = r.count;
    return cells;
}

// The fused kernel over `n` rows of one source, each as segment_kernel
// tests its segment: `cells` holds the source's part and row 0 of its
// grids, `pair` the source's part of each pair. Answers the number of
// cells that passed.
using rows_kernel = std::int32_t (*)(const segment_cells& cells, const cone_pair& pair,
                                     const segment_row* rows, std::int32_t n);

// The kernel of many rows for the modes whose walk goes by rows without the
// floors of the strips (the count and the means); none for the others.
rows_kernel rows_kernel_of(cone_mode mode, kernel_isa isa, bool directed = false);

// cells_within_reach_scaled of n squared reaches at `scale` into `halves`,
// the roots taken side by side.
using chords_kernel = void (*)(const double* squared_reaches, std::int32_t n, double scale,
                               std::int32_t cells, std::int32_t* halves);

chords_kernel chords_kernel_of(kernel_isa isa);

// The fused kernel of the reach-angle map, only for segments where no cell
// under the cone lies more than the source's rise above the floor below or
// above its apex, so that the window never lowers a pair's steepness.
segment_kernel reach_angle_kernel_of(kernel_isa isa, bool directed = false);

}  // namespace velmora
