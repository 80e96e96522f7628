#pragma once
#include <cstdint>
#include <vector>

#include "engine/cone_parameters.h"
#include "engine/engine_options.h"
#include "engine/slope_distribution.h"
#include "grids/coded_grid.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "platform/progress_sink.h"

// The passage frequency of a cell: the expected number of blocks a year that
// reach it, Σ over the sources s of λ_s · P(β ≤ β_s), λ_s the release rate of
// source cell s [blocks a year], β_s the steepest cone slope under which s
// reaches the cell (the reach angle of the pair, with the direction limits
// and line of sight of a run) and β the cone slope drawn from a distribution.
//
// A block released at slope β arrives with the velocity of the energy line,
// √(2·g·(zs − d·tan β − zt))·speed factor, so its energy reaches E_k exactly
// when zs − zt − d·tan β ≥ h_k, h_k = 2·E_k/(m·sf²·2g) the drop it needs:
// tan β ≤ (zs − zt − h_k)/d. Each energy band holds the frequency of blocks
// arriving with at least its energy, P(β ≤ min(β_s, atan((zs − zt − h_k)/d))).
//
// Pairs are followed down to the lowest slope of frequency_floor (the search
// window and the cone test of a run at that slope); a pair whose reach angle
// lies below it is not counted, which leaves out at most λ_s · P(β < floor).

namespace velmora {

// The release rates of the source cells.
struct release_rates {
    double uniform = 0;                // blocks a year from every source cell
    const value_grid* grid = nullptr;  // or one rate per cell of the DEM's lattice (0 none)
    [[nodiscard]] double at(std::int32_t r, std::int32_t c) const {
        return grid ? static_cast<double>((*grid)(r, c)) : uniform;
    }
};

struct frequency_parameters {
    // Angle option, sector, line of sight, speed factor and block mass; the
    // method and the cone angle play no part.
    cone_parameters cone;
    slope_distribution slopes;
    std::vector<double> energies;  // thresholds [kJ], ascending, above 0
};

// The lowest cone slope followed [degrees]: the mean less four standard
// deviations, or the range's lowest slope; at least 1°.
double frequency_floor(const slope_distribution& d);

// The frequency grids: bands[0] every block, bands[k] the blocks with at
// least energies[k - 1]; rows x cols of the header, single precision, 0 where
// no block arrives and empty_marker (-1) on empty DEM cells. On return the
// header's zmin is -1 and zmax the largest frequency of bands[0].
//   dem, header   as compute_cones takes them (header after preparation);
//   sources       prepared codes (0..360 a source, an azimuth with angle option 2).
// Each cell's sum is taken over the sources in row-major order, so every
// engine and thread count gives the same bits. Progress: "Frequency Nb line:
// r / nrows" as rows are done. Throws std::bad_alloc.
void passage_frequency(const value_grid& dem, grid_header& header, const coded_grid& sources,
                       const release_rates& rates, const frequency_parameters& parameters,
                       std::vector<value_grid>& bands, progress_sink& progress,
                       const engine_options& options);

// One source after another over its search window, each pair's line of
// sight walked the plain way: the yardstick. Same contract.
void passage_frequency_reference(const value_grid& dem, grid_header& header,
                                 const coded_grid& sources, const release_rates& rates,
                                 const frequency_parameters& parameters,
                                 std::vector<value_grid>& bands, progress_sink& progress);

}  // namespace velmora
