/*
 * Keeps the running sums of a block of rows in one flat array and turns them into result grids.
 * Sums are gathered in double precision and rounded once, in finish_rows, which needs bands
 * already sized by start_frequency_bands.
 */
#include "engine/passage_sums.h"

#include "engine/cone_arithmetic.h"
#include "grids/markers.h"

namespace velmora {

passage_sums::passage_sums(std::int32_t first, std::int32_t count, std::int32_t cols,
                           std::size_t bands)
    : cols_(cols), bands_(bands) {
    restart(first, count);
}

void passage_sums::restart(std::int32_t first, std::int32_t count) {
    first_ = first;
    count_ = count;
    // Widened before multiplying, since 50,000 x 50,000 cells would overflow 32 bits. Pointers
    // taken earlier from at() must not be used after this.
    sums_.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(cols_) * bands_, 0.0);
}

void passage_sums::finish_rows(const value_grid& dem, const grid_header& header,
                               std::vector<value_grid>& bands) const {
    for (std::int32_t r = first_; r < first_ + count_; ++r) {
        const float* ground = dem.row(r);
        for (std::size_t k = 0; k < bands_; ++k) {
            // With 100 columns and 2 bands, band 1 of the second row held starts at (1 * 2 + 1) *
            // 100 = 300.
            const double* sums =
                sums_.data() + (static_cast<std::size_t>(r - first_) * bands_ + k) * cols_;
            float* out = bands[k].row(r);
            for (std::int32_t c = 0; c < cols_; ++c) {
                out[c] = is_nodata_cell(ground[c], header.nodata) ? empty_marker
                                                                  : static_cast<float>(sums[c]);
            }
        }
    }
}

void start_frequency_bands(const grid_header& header, std::size_t count,
                           std::vector<value_grid>& bands) {
    bands.resize(count);
    for (value_grid& b : bands) b.resize(header.nrows, header.ncols, 0.0f);
}

void finish_frequency_header(grid_header& header, const std::vector<value_grid>& bands) {
    // Starting at 0 keeps the negative marker of empty cells from becoming the maximum.
    float largest = 0;
    // Needs at least one band.
    const value_grid& all = bands.front();
    for (std::int32_t r = 0; r < header.nrows; ++r) {
        const float* row = all.row(r);
        for (std::int32_t c = 0; c < header.ncols; ++c)
            if (row[c] > largest) largest = row[c];
    }
    header.zmin = empty_marker;
    header.zmax = largest;
}

}  // namespace velmora
