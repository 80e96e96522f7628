// Where a result's reach lies against the DEM's frame and the sources, and
// the warnings that follow, on small pictures of results.

#include "tools/reach_survey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;

namespace {

// A picture of a result, north row first: 'x' reached, 'S' a reached
// source, 's' an unreached source, '.' unreached.
struct picture {
    grid_header header;
    coded_grid codes;   // reach in codes: 1 reached, -1 not
    coded_grid values;  // the same as velocities: 2.5 reached, -1 not
    source_cells sources;

    explicit picture(const std::vector<std::string>& rows) {
        header.nrows = static_cast<int>(rows.size());
        header.ncols = static_cast<int>(rows.front().size());
        header.nodata = -9999;
        codes.ready = true;
        codes.codes.resize(header.nrows, header.ncols, -1);
        values.values.resize(header.nrows, header.ncols, -1.0f);
        sources.assign(static_cast<std::size_t>(header.nrows) * header.ncols, false);
        for (int i = 0; i < header.nrows; ++i)
            for (int c = 0; c < header.ncols; ++c) {
                const int r = header.nrows - 1 - i;
                const char k = rows[i][c];
                if (k == 'x' || k == 'S') {
                    codes.codes(r, c) = 1;
                    values.values(r, c) = 2.5f;
                }
                if (k == 'S' || k == 's')
                    sources[static_cast<std::size_t>(r) * header.ncols + c] = true;
            }
    }
};

TEST(ReachSurvey, FrameAndSourcesFromPictures) {
    struct row {
        const char* what;
        std::vector<std::string> cells;
        std::int64_t reached, source_cells, beyond, on_frame;
    };
    const row rows[] = {
        {"inside the frame", {".....", ".SS..", ".xx..", ".....", "....."}, 4, 2, 2, 0},
        {"the southern row", {".....", "..S..", "..x..", "..x..", "..x.."}, 4, 1, 3, 1},
        {"the northern row", {"..x..", "..S..", ".....", ".....", "....."}, 2, 1, 1, 1},
        {"the western column", {".....", "xS...", ".....", ".....", "....."}, 2, 1, 1, 1},
        {"the eastern column", {".....", "...Sx", ".....", ".....", "....."}, 2, 1, 1, 1},
        {"a corner counts once", {"....x", "...S.", ".....", ".....", "....."}, 2, 1, 1, 1},
        {"a source on the frame is no runout",
         {"..S..", "..x..", ".....", ".....", "....."},
         2,
         1,
         1,
         0},
        {"an unreached source", {".....", ".s...", ".x...", ".....", "....."}, 1, 0, 1, 0},
        {"sources only", {".....", ".SS..", ".S...", ".....", "....."}, 3, 3, 0, 0},
        {"nothing", {".....", ".s...", ".....", ".....", "....."}, 0, 0, 0, 0},
        {"one row", {"xSx"}, 3, 1, 2, 2},
    };
    for (const row& k : rows) {
        SCOPED_TRACE(k.what);
        const picture p(k.cells);
        for (const coded_grid* result : {&p.codes, &p.values}) {
            const reach_survey s = survey_reach(*result, p.header, p.sources);
            EXPECT_EQ(s.reached, k.reached);
            EXPECT_EQ(s.source_cells, k.source_cells);
            EXPECT_EQ(s.beyond_sources, k.beyond);
            EXPECT_EQ(s.on_frame, k.on_frame);
        }
    }
}

TEST(ReachSurvey, ALargeResultCountedInBandsOfRowsAsInOne) {
    // Enough cells for the survey to take several threads: every band's
    // counts must reach the sum, the frame's rows in the first and the last.
    std::vector<std::string> north_first(700, std::string(400, 'x'));
    for (int i = 0; i < 700; i += 3) north_first[i][i % 400] = 'S';
    north_first[0][0] = 'S';    // a source in the north-west corner
    north_first[699][5] = '.';  // an unreached cell on the southern row
    const picture p(north_first);
    const std::int64_t sources = 700 / 3 + 1;  // rows 0, 3, ... 699 and the corner
    const std::int64_t reached = 700 * 400 - 1;
    // The frame's cells, less the corner source and the unreached cell;
    // the sources on the western and eastern columns (rows 0 and 399 hold
    // theirs at columns 0 and 399) are no runout either.
    std::int64_t frame_sources = 1;
    for (int i = 3; i < 700; i += 3) frame_sources += i % 400 == 0 || i % 400 == 399 || i == 699;
    const std::int64_t on_frame = 2 * 700 + 2 * 400 - 4 - frame_sources - 1;
    for (const coded_grid* result : {&p.codes, &p.values}) {
        const reach_survey s = survey_reach(*result, p.header, p.sources);
        EXPECT_EQ(s.reached, reached);
        EXPECT_EQ(s.source_cells, sources);
        EXPECT_EQ(s.beyond_sources, reached - sources);
        EXPECT_EQ(s.on_frame, on_frame);
    }
}

TEST(ReachSurvey, WithoutSourcesEveryReachedCellIsRunout) {
    const picture p({"..S..", "..x..", "....."});
    const reach_survey s = survey_reach(p.values.values, p.header, source_cells{});
    EXPECT_EQ(s.reached, 2);
    EXPECT_EQ(s.beyond_sources, 2);
    EXPECT_EQ(s.on_frame, 1);
}

TEST(ReachSurvey, NodataAndBlanksAreNoReach) {
    picture p({"xxx", "xSx", "xxx"});
    p.values.values(0, 0) = -9999.0f;
    p.values.values(0, 1) = 1.70141E+38f;
    const reach_survey s = survey_reach(p.values, p.header, p.sources);
    EXPECT_EQ(s.on_frame, 6);
}

TEST(ReachSurvey, WarningsNameTheResultAndTheCount) {
    reach_survey s;
    s.reached = 10;
    s.source_cells = 2;
    s.beyond_sources = 8;
    s.on_frame = 3;
    EXPECT_EQ(reach_warnings(s, "out.asc"),
              std::vector<std::string>{
                  "out.asc: the reach touches the DEM's frame (3 cells reached on the outer "
                  "cells): the runout may continue beyond the DEM"});
    s.on_frame = 1;
    EXPECT_NE(reach_warnings(s, "out.asc").front().find("(1 cell reached"), std::string::npos);
    s.on_frame = 0;
    EXPECT_TRUE(reach_warnings(s, "out.asc").empty());
    s.beyond_sources = 0;
    EXPECT_EQ(reach_warnings(s, "v.grd"),
              std::vector<std::string>{"v.grd: no cell beyond the sources is reached: the cone is "
                                       "steeper than every slope below the sources"});
    s.reached = 0;  // nothing at all (no source on the ground): no such claim
    EXPECT_TRUE(reach_warnings(s, "v.grd").empty());
}

TEST(ReachSurvey, SourcesOnTheFrame) {
    // Codes 0 ... 360 are sources; -1 none.
    code_grid codes(4, 4, -1);
    codes(0, 2) = 0;    // southern row, north
    codes(3, 1) = 360;  // northern row
    codes(1, 0) = 12;   // western column
    codes(2, 3) = 90;   // eastern column
    codes(1, 1) = 5;    // inside: kept by the border
    codes(2, 2) = 361;  // no source
    EXPECT_EQ(sources_on_frame(codes, 4, 4), 4);
    const source_cells cells = source_cells_of(codes, 4, 4);
    EXPECT_TRUE(cells[0 * 4 + 2]);
    EXPECT_TRUE(cells[1 * 4 + 1]);
    EXPECT_FALSE(cells[2 * 4 + 2]);
    EXPECT_FALSE(cells[0]);
    EXPECT_EQ(frame_sources_warning(0), "");
    EXPECT_EQ(frame_sources_warning(4),
              "4 source cells on the DEM's frame dropped: the border cells of the sources leave "
              "out the outermost rows and columns (use all source cells to keep them)");
    EXPECT_EQ(frame_sources_warning(1).substr(0, 14), "1 source cell ");
}

}  // namespace
