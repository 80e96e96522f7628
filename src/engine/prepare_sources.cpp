#include "engine/prepare_sources.h"

#include <cmath>

#include "engine/source_codes.h"

namespace velmora {
namespace {

constexpr float largest_direction = 360.0f;
constexpr std::int32_t direction_mode = 2;

}  // namespace

[[nodiscard]] bool prepare_sources(coded_grid& grid, grid_header& header,
                                   const std::string& display_name, std::int32_t fill_value,
                                   std::int32_t angle_mode, platform& ui) {
    const std::int32_t rows = header.nrows;
    const std::int32_t cols = header.ncols;
    grid.codes.resize(rows, cols, 0);
    for (std::int32_t r = 0; r < rows; ++r) {
        const float* values = grid.values.row(r);
        std::int32_t* codes = grid.codes.row(r);
        for (std::int32_t c = 0; c < cols; ++c) {
            const float v = values[c];
            if (v < 0.0f) {
                codes[c] = no_source_code;
            } else if (v <= largest_direction) {
                codes[c] = angle_mode == direction_mode
                               ? static_cast<std::int32_t>(std::nearbyint(v))
                               : fill_value;
            } else {
                grid.release();
                ui.show_message("", message_icon::critical,
                                "Value of the value are > 360\u00b0 in file: " + display_name);
                ui.end_progress();
                return false;
            }
        }
    }
    header.zmin = 0;
    header.zmax = 360;
    grid.values.release();
    grid.ready = true;
    return true;
}

}  // namespace velmora
