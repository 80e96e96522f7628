#pragma once
#include <string>

#include "grids/field_scanner.h"
#include "grids/grid.h"
#include "grids/grid_read_options.h"
#include "grids/parallel_data_reading.h"
#include "platform/progress_sink.h"

namespace velmora {

// Reads the data part of a text grid, the scanner standing at its first
// byte, into values: on one pass through the file, or on threads when it is
// large enough (options). Each row begun is shown on progress under status.
// The refusal is empty when the part held exactly the values it must, read
// as single-precision numbers; the file is closed either way.
data_part_outcome read_data_part(progress_sink& progress, const std::string& status,
                                 field_scanner& file, const data_part& part, value_grid& values,
                                 const grid_read_options& options);

}  // namespace velmora
