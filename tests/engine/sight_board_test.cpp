/*
 * Checks the board that keeps line-of-sight answers per source so that several groups of rows can
 * share them. A prepared case builds the engine's inputs and lists the sources of a chunk of rows;
 * the board's of then returns the answers for one source in that list, or null. One test compares
 * the kept answers with clear_sight_reference, the other measures their size against a budget and
 * gives a chunk's share back with release_before.
 */
#include "engine/fast/sight_board.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cone_fixture.h"
#include "engine/clear_sight_reference.h"
#include "engine/cone_setup.h"
#include "engine/fast/chunk_sources.h"
#include "engine/fast/walk_tables.h"

namespace velmora {
namespace {

using testing::cone_case;

// What the fast engine prepares before its threads take tasks, for a case.
struct prepared_case {
    // Bands hold 8 rows and chunks 16, so the 48 rows of the test ground make 6 bands and 3
    // chunks.
    static constexpr std::int32_t band_shift = 3;
    static constexpr std::int32_t chunk_shift = 4;

    // The order of these members matters, as they are initialised in this order. The initialiser
    // of tables calls allocated, which reads setup and sizes work, ground and mask, so those four
    // must stand before it; in is made from all of them and comes after.
    cone_setup setup;
    fast_accumulators work;
    lowest_ground_pyramid ground;
    source_mask mask;
    std::vector<std::int32_t> open_cells;
    walk_tables tables;
    fast_cone_inputs in;
    chunk_sources listed;

    prepared_case(const cone_case& c)
        : setup(make_cone_setup(c.header, c.parameters)),
          tables(setup, c.header, allocated(c)),
          in(fast_inputs_of(setup, c.header, c.dem, c.sources, mask, ground, work, open_cells,
                            tables)),
          listed(c.header.nrows, chunk_shift) {
        // The constructor body fills what the initialisers only sized. The min cuts the last band
        // at the grid's end when the row count is no multiple of 8.
        for (std::int32_t b = 0; b < ground.bands(); ++b) {
            const std::int32_t last = std::min(c.header.nrows, (b + 1) << band_shift) - 1;
            work.clear_rows(b << band_shift, last);
            ground.fill_band(c.dem, c.header.nodata, b);
            mask.fill_rows(c.sources, c.dem, c.header, b << band_shift, last);
        }
        // The upper levels come after the loop because they sum up the bands, and the source lists
        // are reserved from a mask that is complete by then.
        ground.fill_upper_levels();
        listed.reserve(mask);
    }

    // Returning the pyramid lets the allocation run inside the initialiser of tables, which needs
    // the sized pyramid as its argument.
    const lowest_ground_pyramid& allocated(const cone_case& c) {
        work.allocate(setup.mode, c.header.nrows, c.header.ncols);
        ground.allocate(c.header.nrows, c.header.ncols, band_shift);
        mask.allocate(c.header.nrows, c.header.ncols);
        return ground;
    }

    // The span includes its last row: chunk 1 covers rows 16 to 31.
    const std::vector<followed_source>& sources_of(std::int32_t chunk) {
        const std::int32_t first = chunk << chunk_shift;
        return listed.of(in, chunk,
                         {first, std::min(in.header.nrows, first + (1 << chunk_shift)) - 1});
    }
};

// Rough ground falling to the south, sources along two rows in two chunks.
cone_case rough_slope() {
    // The ground falls 6 m per row under waves of up to 25 m, which give ridges that can hide
    // targets. The sources stand in columns 4, 13, 22 and 31 of row 3, in chunk 0, and of row 20,
    // in chunk 1.
    cone_case c(48, 40, 0.0f, 10.0);
    for (int r = 0; r < 48; ++r)
        for (int q = 0; q < 40; ++q)
            c.dem(r, q) =
                static_cast<float>(900.0 - 6.0 * r + 25.0 * std::sin(q * 0.7) * std::cos(r * 0.45));
    for (int q = 4; q < 40; q += 9) {
        c.add_source(3, q);
        c.add_source(20, q);
    }
    c.parameters.method = 1;
    c.parameters.cone_angle = 20;
    c.parameters.line_of_sight = true;
    return c;
}

// Every answer the board keeps is the rule's, for every target of the
// source in all rows, whichever group of rows asks first.
TEST(SightBoard, KeepsTheRulesAnswerForEveryTargetOfASource) {
    const cone_case c = rough_slope();
    prepared_case p(c);
    // A budget of 1 GiB is far beyond what eight sources on this grid need, so no answer is left
    // out for lack of room.
    sight_board board(c.header.nrows, prepared_case::chunk_shift, std::size_t{1} << 30);
    long asked = 0;
    for (const std::int32_t chunk : {0, 1}) {
        const std::vector<followed_source>& list = p.sources_of(chunk);
        ASSERT_FALSE(list.empty());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const source_sights* found = board.of(p.in, chunk, list, i);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(board.of(p.in, chunk, list, i), found);  // found once
            for (int m = 0; m < c.header.nrows; ++m)
                for (int q = 0; q < c.header.ncols; ++q) {
                    const std::uint8_t a = found->at(m, q);
                    // The board marks targets it has no answer for; they say nothing about the
                    // sight and are passed over.
                    if (a == source_sights::not_asked) continue;
                    ++asked;
                    ASSERT_EQ(
                        a == source_sights::clear,
                        clear_sight_reference(c.dem, c.header, 0.0, list[i].row, list[i].col, m, q))
                        << "source " << list[i].row << "," << list[i].col << ", target " << m << ","
                        << q;
                }
            // Targets in rows far from the source's own are asked too.
            EXPECT_GT(found->window.rows.last, list[i].row + 12);
        }
    }
    // Guards against a test that passes because nearly everything was skipped: with eight sources
    // this asks for more than 250 answers per source on average.
    EXPECT_GT(asked, 2000);
}

// The answers kept stay within the budget: those that would go beyond it
// are not kept (the task then finds its own), and a chunk every group is
// past gives its share back.
TEST(SightBoard, KeepsNoMoreAnswersThanItsBudget) {
    const cone_case c = rough_slope();
    prepared_case p(c);
    // The bytes of each chunk's answers.
    std::size_t bytes[2] = {0, 0};
    {
        sight_board all(c.header.nrows, prepared_case::chunk_shift, std::size_t{1} << 30);
        for (const std::int32_t chunk : {0, 1}) {
            const std::vector<followed_source>& list = p.sources_of(chunk);
            for (std::size_t i = 0; i < list.size(); ++i)
                bytes[chunk] += all.of(p.in, chunk, list, i)->answers.size();
        }
    }
    ASSERT_GT(bytes[0], 0u);
    ASSERT_GT(bytes[1], 0u);
    // Either chunk fits this budget alone, but as both sizes are above zero the two together do
    // not.
    const std::size_t budget = std::max(bytes[0], bytes[1]);
    const auto kept_of = [&](sight_board& board, std::int32_t chunk) {
        const std::vector<followed_source>& list = p.sources_of(chunk);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const source_sights* found = board.of(p.in, chunk, list, i);
            // A null result means that nothing was kept for that source, so it adds no bytes.
            if (found) kept += found->answers.size();
        }
        return kept;
    };
    {
        sight_board board(c.header.nrows, prepared_case::chunk_shift, budget);
        EXPECT_EQ(kept_of(board, 0), bytes[0]);
        EXPECT_LT(kept_of(board, 1), bytes[1]);  // the budget is spent
    }
    {
        sight_board board(c.header.nrows, prepared_case::chunk_shift, budget);
        EXPECT_EQ(kept_of(board, 0), bytes[0]);
        // Chunk 0 ends with row 15, which a release before 15 leaves in use, so its share stays
        // taken. A release before 16 covers the whole chunk, and chunk 1 then fits in full.
        board.release_before(15);  // not yet past chunk 0
        EXPECT_LT(kept_of(board, 1), bytes[1]);
    }
    {
        sight_board board(c.header.nrows, prepared_case::chunk_shift, budget);
        EXPECT_EQ(kept_of(board, 0), bytes[0]);
        board.release_before(16);
        EXPECT_EQ(kept_of(board, 1), bytes[1]);
    }
    sight_board none(c.header.nrows, prepared_case::chunk_shift, 0);
    const std::vector<followed_source>& list = p.sources_of(0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const source_sights* found = none.of(p.in, 0, list, i);
        // With no budget the board may answer with null or with an entry that holds no answers,
        // and a caller has to cope with both.
        EXPECT_TRUE(found == nullptr || found->answers.empty());
    }
}

}  // namespace
}  // namespace velmora
