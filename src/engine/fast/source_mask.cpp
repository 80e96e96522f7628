/*
 * Builds a bitmap of source cells in two steps: allocate sizes and zeroes it, then fill_rows ORs
 * bits in and never clears any.
 */
#include "engine/fast/source_mask.h"

#include "engine/cone_arithmetic.h"
#include "engine/source_codes.h"

namespace velmora {

void source_mask::allocate(std::int32_t rows, std::int32_t cols) {
    // Rounds up, so 65 columns take 2 words; no two rows share a word, which lets threads fill
    // different rows without locking.
    words_per_row_ = (cols + 63) / 64;
    bits_.assign(static_cast<std::size_t>(rows) * words_per_row_, 0);
}

void source_mask::fill_rows(const coded_grid& sources, const value_grid& dem,
                            const grid_header& header, std::int32_t first, std::int32_t last) {
    for (std::int32_t r = first; r <= last; ++r) {
        const std::int32_t* codes = sources.codes.row(r);
        const float* ground = dem.row(r);
        std::uint64_t* words = bits_.data() + static_cast<std::size_t>(r) * words_per_row_;
        for (std::int32_t c = 0; c < header.ncols; ++c) {
            if (is_source_code(codes[c]) && !is_nodata_cell(ground[c], header.nodata)) {
                // Column 70 sets bit 6 of word 1; the one must be 64 bits wide for shifts up to
                // 63.
                words[c / 64] |= std::uint64_t{1} << (c % 64);
            }
        }
    }
}

}  // namespace velmora
