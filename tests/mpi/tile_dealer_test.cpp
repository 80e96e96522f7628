#include "mpi/tile_dealer.h"

#include <gtest/gtest.h>

#include <vector>

// The tiles of a run handed out as the processes ask: each missing tile once
// in the order of the rows, nothing once stopped.

namespace velmora::mpi {
namespace {

TEST(tile_dealer, hands_out_each_missing_tile_once_in_order) {
    tile_dealer dealer({0, 1, 2, 4, 5, 7});  // 3 and 6 recorded by an earlier run
    std::vector<std::int32_t> given;
    for (std::int32_t t = dealer.next(); t >= 0; t = dealer.next()) given.push_back(t);
    EXPECT_EQ(given, (std::vector<std::int32_t>{0, 1, 2, 4, 5, 7}));
    EXPECT_EQ(dealer.next(), -1);
}

TEST(tile_dealer, nothing_is_handed_out_once_stopped) {
    tile_dealer dealer({0, 1, 2});
    EXPECT_EQ(dealer.next(), 0);
    dealer.stop();
    EXPECT_EQ(dealer.next(), -1);
    EXPECT_EQ(tile_dealer({}).next(), -1);
}

}  // namespace
}  // namespace velmora::mpi
