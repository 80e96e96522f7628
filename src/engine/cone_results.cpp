#include "engine/cone_results.h"

#include "engine/row_progress.h"
#include "grids/markers.h"

namespace velmora {
namespace {

constexpr std::int32_t unreached_code = -1;

// The value of a reached cell in a value mode (not the envelope), and the
// running maximum of the mean modes, which follows the final values.
float reached_value(const cone_setup& setup, float a, std::int32_t n, float& running_max) {
    const double sf = setup.speed_factor;
    switch (setup.mode) {
        case cone_mode::max_velocity:
            return static_cast<float>(static_cast<double>(a) * sf);
        case cone_mode::max_energy:
            return block_energy(static_cast<double>(a) * sf, setup.mean_block_mass);
        case cone_mode::mean_velocity:
        case cone_mode::mean_energy: {
            if (n <= 0) return empty_marker;
            float value = static_cast<float>(static_cast<double>(a) * sf / n);
            if (setup.mode == cone_mode::mean_energy) {
                value = block_energy(value, setup.mean_block_mass);
            }
            if (running_max < value) running_max = value;
            return value;
        }
        default:
            return a;
    }
}

void code_row(const float* sums, std::int32_t cols, std::int32_t* out) {
    for (std::int32_t c = 0; c < cols; ++c) {
        out[c] = sums[c] < area_tolerance ? unreached_code : count_code(sums[c]);
    }
}

void value_row(const cone_setup& setup, const float* sums, const std::int32_t* counts,
               std::int32_t cols, float* out, float& running_max) {
    for (std::int32_t c = 0; c < cols; ++c) {
        out[c] = sums[c] < area_tolerance
                     ? empty_marker
                     : reached_value(setup, sums[c], counts ? counts[c] : 0, running_max);
    }
}

// Where the DEM stands above the highest cone surface, the envelope is the DEM.
void lay_dem_under_envelope(const value_grid& dem, const value_grid& sums, value_grid& values,
                            float& running_max) {
    for (std::int32_t r = 0; r < sums.rows(); ++r) {
        for (std::int32_t c = 0; c < sums.cols(); ++c) {
            const float z = dem(r, c);
            if (z > sums(r, c)) values(r, c) = z;
            if (running_max < z) running_max = z;
        }
    }
}

float final_maximum(const cone_setup& setup, float running_max) {
    switch (setup.mode) {
        case cone_mode::reach:
            return 1.0f;
        case cone_mode::max_velocity:
            return static_cast<float>(static_cast<double>(running_max) * setup.speed_factor);
        case cone_mode::max_energy:
            return block_energy(static_cast<double>(running_max) * setup.speed_factor,
                                setup.mean_block_mass);
        default:
            return running_max;
    }
}

}  // namespace

void start_cone_results(cone_mode mode, const grid_header& header, coded_grid& result) {
    if (result_in_codes(mode)) {
        result.ready = true;
        result.codes.resize(header.nrows, header.ncols, 0);
    } else {
        result.ready = false;
        result.values.resize(header.nrows, header.ncols, 0.0f);
    }
}

void finish_cone_results(const cone_setup& setup, cone_accumulators& work, const value_grid& dem,
                         grid_header& header, coded_grid& result, progress_sink& progress) {
    progress.show_progress("", 0, true);
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    float running_max = work.running_max;
    for (std::int32_t r = 0; r < rows; ++r) {
        if (result_in_codes(setup.mode)) {
            code_row(work.sums.row(r), cols, result.codes.row(r));
        } else {
            const std::int32_t* counts =
                is_mean_mode(setup.mode) ? work.contributions.row(r) : nullptr;
            value_row(setup, work.sums.row(r), counts, cols, result.values.row(r), running_max);
        }
        progress.show_progress(row_progress_text("Nb line: ", r, rows),
                               truncated_row_position(r, rows), true);
    }
    if (setup.mode == cone_mode::envelope) {
        lay_dem_under_envelope(dem, work.sums, result.values, running_max);
    }
    header.zmin = empty_marker;
    header.zmax = final_maximum(setup, running_max);
    work.sums.release();
    work.contributions.release();
}

}  // namespace velmora
