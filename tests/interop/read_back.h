#pragma once
#include <gtest/gtest.h>

#include <string>

#include "grids/grid.h"
#include "grids/grid_header.h"
#include "grids/grid_reading.h"
#include "platform/scripted_platform.h"

namespace velmora::testing {

// A grid file as our own reader takes it.
struct read_back {
    grid_header header;
    value_grid values;
};

inline read_back read(const std::string& path) {
    scripted_platform ui;
    read_back r;
    EXPECT_TRUE(show_outcome(ui, read_grid(ui, r.values, r.header, "", path))) << path;
    return r;
}

}  // namespace velmora::testing
