#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/cone_arithmetic.h"
#include "engine/slope_share_table.h"

namespace velmora {

// The passages of one source into one row segment for a normal slope
// distribution, without a direction limit or a sight test: add_passage for
// every cell under the cone, with the same operations in the same order, so
// the sums get the same bits. First the cell tests and the reach steepness
// of every cell in a loop free of branches that the compiler vectorises,
// then cell by cell the steepness of each band, its share and its sum.
// A cell whose window may bite (its drop beyond the source's rise) is left
// whole to add_passage: its column goes to `rare`; a steepness outside the
// table takes the table's exact share on the spot.

// Longest segment the kernel takes at once.
inline constexpr std::int32_t passage_cells = 128;

// What every segment of one pass reads.
struct passage_constants {
    const slope_share_table* table;
    double certain;                 // tan² from which every block arrives
    const double* needed_drops;     // per energy band [m], ascending
    std::int32_t drops;             // their number; the bands are 1 + drops
    const double* squared_offsets;  // (o·dx)² at index o, o = -(ncols - 1) .. ncols - 1
    double nodata;
};

// One source's part, and the row.
struct passage_row {
    const float* ground;  // the target row
    double* sums;         // its first band's sums at column 0
    std::size_t stride;   // from one band's sums to the next
    std::int32_t source_col;
    float z;       // the source's elevation
    double zs;     // z + source_lift
    double k;      // cotangent of the lowest slope followed
    double along;  // delta_y²
    double rise;   // the source's height above the floor
    double rate;
};

// Scratch for one segment. The flags are all ones or all zeros, as wide as
// the numbers beside them, so that the loops vectorise.
struct passage_scratch {
    double heights[passage_cells];      // zs - zt
    double inverses[passage_cells];     // 1/d²
    double reach[passage_cells];        // h²·(1/d²)
    std::uint64_t kept[passage_cells];  // passes the cell tests and is not rare
    std::int32_t rare[passage_cells];
};

inline constexpr std::uint64_t all_set = ~std::uint64_t{0};

// The share of a steepness x (tan²) as share_arriving takes it for a normal
// distribution: 1 from `certain` on, the table's quintic within the table,
// and for one outside the table the piece of its first steepness read (its
// value then discarded) and `outside` set.
struct share_lookup {
    const slope_share_table* table;
    const slope_share_table::piece* pieces;
    std::uint64_t certain_piece;
    std::uint64_t first_bits;
    int place_bits;
    double lowest;   // the table's first steepness
    double highest;  // and its end
    double certain;

    share_lookup(const slope_share_table& t, double sure)
        : table(&t),
          pieces(t.pieces()),
          certain_piece(t.certain_piece()),
          first_bits(t.first_bits()),
          place_bits(t.place_bits()),
          lowest(t.first_steepness()),
          highest(t.last_steepness()),
          certain(sure) {}

    [[gnu::always_inline]] double tabulated(double x, bool& outside) const {
        const bool inside = (x >= lowest) & (x < highest);
        const std::uint64_t bits = inside ? std::bit_cast<std::uint64_t>(x) : first_bits;
        const slope_share_table::piece& p =
            pieces[static_cast<std::size_t>((bits - first_bits) >> place_bits)];
        const std::uint64_t low = (bits << (52 - place_bits)) & slope_share_table::mantissa_mask;
        const double t = std::bit_cast<double>(low | slope_share_table::one_bits) - 1.0;
        const double value = slope_share_table::evaluate(p, t);
        const bool sure = x >= certain;
        outside = !sure & !inside;
        return sure ? 1.0 : value;
    }
};

// The sums of every band over cells from .. count - 1 of a segment, one cell
// at a time: the first band (all blocks) at the reach steepness, band b + 1
// at the bound of drops[b] while the spare drop is above 0. sums: the first
// band's at cell 0; a band's from the one before at `stride`.
[[gnu::always_inline]] inline void plain_band_sums(const share_lookup& l, const passage_scratch& s,
                                                   const double* drops, std::int32_t bands,
                                                   double rate, double* sums, std::size_t stride,
                                                   std::int32_t from, std::int32_t count) {
    for (std::int32_t i = from; i < count; ++i) {
        const double reach = s.reach[i];
        const bool kept = s.kept[i] != 0;
        double* sum = sums + i;
        for (std::int32_t b = 0; b < bands; ++b, sum += stride) {
            double x = reach;
            bool counts = kept;
            if (b > 0) {
                // add_passage's bound.
                const double spare = s.heights[i] - drops[b - 1];
                const double bound = (spare * spare) * s.inverses[i];
                x = bound < x ? bound : x;
                counts = counts & (spare > 0);
            }
            bool outside = false;
            double share = l.tabulated(x, outside);
            if (outside & counts) share = l.table->exact_share(x);
            *sum += counts ? rate * share : 0.0;
        }
    }
}

struct plain_bands {
    [[gnu::always_inline]] void operator()(const share_lookup& l, const passage_scratch& s,
                                           const double* drops, std::int32_t bands, double rate,
                                           double* sums, std::size_t stride,
                                           std::int32_t count) const {
        plain_band_sums(l, s, drops, bands, rate, sums, stride, 0, count);
    }
};

// `bands` adds the sums of every band as plain_band_sums does (see plain_bands).
template <class bands_kernel>
[[gnu::always_inline]] inline std::int32_t passage_segment(const passage_constants& k,
                                                           const passage_row& row,
                                                           std::int32_t first, std::int32_t count,
                                                           passage_scratch& s) {
    const std::int32_t offset = first - row.source_col;
    const float* ground = row.ground + first;
    const double* across = k.squared_offsets + offset;
    const float z = row.z;
    const double zs = row.zs;
    const double cot = row.k;
    const double along = row.along;
    const double rise2 = row.rise * row.rise;
    const double nodata = k.nodata;
    std::uint64_t any_rare = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const float zt = ground[i];
        const double d2 = across[i] + along;
        const double h = zs - static_cast<double>(zt);
        const double drop = cot * h;
        const bool pass =
            below_source_headroom(z, zt) & !is_nodata_cell(zt, nodata) & (d2 - drop * drop < 0);
        const bool bites = !(h * h <= rise2);
        s.kept[i] = pass & !bites ? all_set : 0;
        any_rare |= pass & bites;
        const double inverse = 1.0 / d2;
        s.heights[i] = h;
        s.inverses[i] = inverse;
        s.reach[i] = (h * h) * inverse;
    }
    std::int32_t rare = 0;
    if (any_rare) {
        for (std::int32_t i = 0; i < count; ++i) {
            const float zt = ground[i];
            const double d2 = across[i] + along;
            const double h = s.heights[i];
            const double drop = cot * h;
            const bool pass =
                below_source_headroom(z, zt) & !is_nodata_cell(zt, nodata) & (d2 - drop * drop < 0);
            if (pass && !(h * h <= rise2)) s.rare[rare++] = first + i;
        }
    }
    const share_lookup lookup(*k.table, k.certain);
    bands_kernel{}(lookup, s, k.needed_drops, k.drops + 1, row.rate, row.sums + first, row.stride,
                   count);
    return rare;
}

}  // namespace velmora
