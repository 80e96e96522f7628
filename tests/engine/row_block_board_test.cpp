/*
 * Checks a board that hands out the rows of a grid in blocks and tracks how far the work is
 * complete. A board starts with a row count and is opened or closed. After that take gives the
 * next span until it returns false, and finish reports a span as done. With 4 as the second
 * argument, a block holds 16 rows.
 */
#include "engine/fast/row_block_board.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace velmora {
namespace {

TEST(RowBlockBoard, GivesOutTheBlocksInOrderTheLastOneShort) {
    row_block_board board(37, 4);
    board.open();
    cell_span rows;
    ASSERT_TRUE(board.take(rows));
    EXPECT_EQ(rows.first, 0);
    EXPECT_EQ(rows.last, 15);
    ASSERT_TRUE(board.take(rows));
    EXPECT_EQ(rows.first, 16);
    EXPECT_EQ(rows.last, 31);
    ASSERT_TRUE(board.take(rows));
    EXPECT_EQ(rows.first, 32);
    EXPECT_EQ(rows.last, 36);
    EXPECT_FALSE(board.take(rows));
}

TEST(RowBlockBoard, CountsTheRowsDoneFromTheFirst) {
    row_block_board board(40, 4);
    board.open();
    cell_span first;
    cell_span second;
    cell_span third;
    ASSERT_TRUE(board.take(first));
    ASSERT_TRUE(board.take(second));
    ASSERT_TRUE(board.take(third));
    EXPECT_EQ(board.rows_done(), 0);
    // Only an unbroken run of finished blocks from row 0 counts. With rows 16 to 31 done and 0 to
    // 15 still out, the count stays 0; finishing the first block then lifts it to 32 at once.
    board.finish(second);
    EXPECT_EQ(board.rows_done(), 0);
    board.finish(first);
    EXPECT_EQ(board.rows_done(), 32);
    board.finish(third);
    EXPECT_EQ(board.rows_done(), 40);
    EXPECT_TRUE(board.wait_for_more(39, std::chrono::milliseconds(0)));
    // None more can come: the wait gives up after its time.
    EXPECT_FALSE(board.wait_for_more(40, std::chrono::milliseconds(1)));
}

TEST(RowBlockBoard, AClosedBoardGivesNothing) {
    row_block_board board(40, 4);
    board.close();
    cell_span rows;
    EXPECT_FALSE(board.take(rows));
}

TEST(RowBlockBoard, ATakerWaitsUntilTheBoardIsOpened) {
    row_block_board board(20, 4);
    cell_span taken;
    bool got = false;
    bool opened_before = false;
    std::atomic<bool> opening{false};
    std::thread taker([&] {
        got = board.take(taken);
        opened_before = opening.load();
    });
    // The flag is set before the board opens, so a taker let through by open cannot read it as
    // false. The join has to come before the plain variables the thread wrote are read.
    opening.store(true);
    board.open();
    taker.join();
    EXPECT_TRUE(got);
    EXPECT_TRUE(opened_before);
    EXPECT_EQ(taken.first, 0);
    EXPECT_EQ(taken.last, 15);
}

TEST(RowBlockBoard, NoRowsNoBlocks) {
    row_block_board board(0, 4);
    board.open();
    cell_span rows;
    EXPECT_FALSE(board.take(rows));
    EXPECT_EQ(board.rows_done(), 0);
}

}  // namespace
}  // namespace velmora
