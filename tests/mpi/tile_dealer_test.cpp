#include "mpi/tile_dealer.h"

#include <gtest/gtest.h>

#include <vector>

// The tiles of a run handed out as the processes ask: each missing tile once,
// a process's own tile first while it is still to compute, the others in the
// order of the rows, nothing once stopped.

namespace velmora::mpi {
namespace {

TEST(tile_dealer, hands_out_each_missing_tile_once_own_tiles_first) {
    // Tiles 0..9, 3 and 6 recorded by an earlier run; the processes' own
    // tiles 0, 3 and 7.
    tile_dealer dealer(10, {0, 1, 2, 4, 5, 7, 8, 9}, {0, 3, 7});
    EXPECT_EQ(dealer.next(2), 7);  // its own
    EXPECT_EQ(dealer.next(2), 0);  // then in order
    EXPECT_EQ(dealer.next(1), 1);  // its own tile 3 is recorded already
    EXPECT_EQ(dealer.next(0), 2);  // its own tile 0 went to process 2
    std::vector<std::int32_t> rest;
    for (int rank = 0;; rank = (rank + 1) % 3) {
        const std::int32_t t = dealer.next(rank);
        if (t < 0) break;
        rest.push_back(t);
    }
    EXPECT_EQ(rest, (std::vector<std::int32_t>{4, 5, 8, 9}));
    EXPECT_EQ(dealer.next(0), -1);
    EXPECT_EQ(dealer.next(2), -1);
}

TEST(tile_dealer, one_process_gets_every_tile_in_order) {
    tile_dealer dealer(6, {0, 1, 2, 4, 5}, {0});
    std::vector<std::int32_t> given;
    for (std::int32_t t = dealer.next(0); t >= 0; t = dealer.next(0)) given.push_back(t);
    EXPECT_EQ(given, (std::vector<std::int32_t>{0, 1, 2, 4, 5}));
}

TEST(tile_dealer, nothing_is_handed_out_once_stopped) {
    tile_dealer dealer(5, {0, 1, 2, 3, 4}, {-1, 4});
    EXPECT_EQ(dealer.next(0), 0);
    dealer.stop();
    EXPECT_EQ(dealer.next(1), -1);  // not even its own tile
    EXPECT_EQ(dealer.next(0), -1);
    EXPECT_EQ(tile_dealer(0, {}, {}).next(0), -1);
}

}  // namespace
}  // namespace velmora::mpi
