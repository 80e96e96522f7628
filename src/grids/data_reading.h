#pragma once
#include <cstdint>
#include <string>

#include "grids/field_scanner.h"
#include "grids/grid.h"
#include "grids/grid_header.h"
#include "grids/grid_read_options.h"
#include "grids/number_parsing.h"
#include "platform/outcome.h"

namespace velmora {

// The steps both grid readers take through the data part of a file.

// How many values the data part must hold: nrows x ncols.
std::int64_t expected_value_count(const grid_header& header);

// Reads the scanner's current field as a grid value into v. nullptr when it
// holds one; else the message that refuses it.
const char* read_data_value(const field_scanner& file, float& v);

// The message that refuses a field read so; nullptr for a number.
const char* refusal_of(number_reading reading);

// Ends a refused reading of the data: releases values and closes the file.
// The refusal says message, then empties the progress display.
outcome refuse_data(value_grid& values, field_scanner& file, const std::string& message);

// The threads that read a data part of `bytes` bytes: 1 for one pass, which
// a file that is no regular file (bytes 0) and a small one always get.
int data_reading_threads(const grid_read_options& options, std::uintmax_t bytes);

// The bytes of each block the threads take.
std::size_t data_block_bytes(const grid_read_options& options);

}  // namespace velmora
