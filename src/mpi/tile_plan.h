#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/cell_span.h"

namespace velmora::mpi {

// The target grid cut into tiles of whole rows: tile t holds rows
// t * rows_per_tile .. (t + 1) * rows_per_tile - 1, the last one the rest.
struct tile_plan {
    std::int32_t rows = 0;           // of the whole grid
    std::int32_t rows_per_tile = 1;  // at least 1

    std::int32_t count() const { return (rows + rows_per_tile - 1) / rows_per_tile; }
    cell_span rows_of(std::int32_t t) const {
        const std::int64_t first = static_cast<std::int64_t>(t) * rows_per_tile;
        const std::int64_t last = std::min<std::int64_t>(rows, first + rows_per_tile) - 1;
        return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)};
    }
    // "tile 3 of 8 (rows 300 to 399): ", how a report names a tile.
    std::string name_of(std::int32_t t) const {
        const cell_span r = rows_of(t);
        return "tile " + std::to_string(t) + " of " + std::to_string(count()) + " (rows " +
               std::to_string(r.first) + " to " + std::to_string(r.last) + "): ";
    }
};

// Rows per tile when none are asked for: one tile per process.
inline std::int32_t even_tile_rows(std::int32_t rows, std::int32_t processes) {
    return std::max<std::int32_t>(1, (rows + processes - 1) / processes);
}

// The tiles whose sources process `rank` reads, and whose text it writes: a
// run of neighbouring tiles, so that it reads their rows in one pass; empty
// for a process beyond the tiles.
inline cell_span read_tiles_of(std::int32_t tiles, int rank, int processes) {
    const auto at = [&](int r) {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(tiles) * r / processes);
    };
    return {at(rank), at(rank + 1) - 1};
}

}  // namespace velmora::mpi
