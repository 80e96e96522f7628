#include "grids/data_reading.h"

#include <cmath>

#include "grids/grid_messages.h"
#include "grids/number_parsing.h"

namespace velmora {

std::int64_t expected_value_count(const grid_header& header) {
    return static_cast<std::int64_t>(
        std::nearbyint(static_cast<double>(header.nrows) * static_cast<double>(header.ncols)));
}

const char* read_data_value(const field_scanner& file, float& v) {
    switch (file.field_too_long() ? number_reading::not_numeric : read_single(file.field(), v)) {
        case number_reading::number:
            return nullptr;
        case number_reading::not_numeric:
            return grid_messages::data_not_numeric;
        case number_reading::not_finite:
            return grid_messages::value_not_finite;
        case number_reading::beyond_single:
            return grid_messages::value_beyond_single;
    }
    return nullptr;
}

int refuse_data(platform& ui, value_grid& values, field_scanner& file, const std::string& message) {
    ui.show_message(message, message_icon::none);
    values.release();
    file.close();
    ui.show_progress("", 0, true);
    return 1;
}

}  // namespace velmora
