// Our line of sight from single sources against GRASS's r.viewshed (flags
// -c -r, observer 0.1 m above the ground, targets on it) on the bundled
// example's DEM from its own release cells and on rough synthetic ground:
// the two models of the ground between cell centres differ only where a
// line grazes it, so nearly every cell must be seen or hidden alike. Runs
// where GRASS is installed; GRASS is only the yardstick here.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/cone_arithmetic.h"
#include "engine/fast/sight_walk.h"
#include "grids/grid_reading.h"
#include "platform/scripted_platform.h"
#include "read_back.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

bool grass_installed() { return std::system("grass --version > /dev/null 2>&1") == 0; }

using testing::read;
using testing::read_back;

// Rough synthetic ground in ESRI text with centimetres, 10 m cells.
std::string rough_ground_text() {
    constexpr int rows = 240, cols = 260;
    std::mt19937 random(33);
    std::uniform_real_distribution<double> bump(-1.0, 1.0);
    std::string text = "ncols " + std::to_string(cols) + "\nnrows " + std::to_string(rows) +
                       "\nxllcorner 2610000\nyllcorner 1190000\ncellsize 10\nNODATA_value -9999\n";
    char number[32];
    for (int n = 0; n < rows; ++n) {
        for (int c = 0; c < cols; ++c) {
            const double x = c * 10.0;
            const double y = (rows - 1 - n) * 10.0;
            // A bowl, hills on it, gullies down it, rough ground.
            const double z = 1500 + 4e-4 * ((x - 1300) * (x - 1300) + (y - 1200) * (y - 1200)) +
                             40 * std::sin(x / 310) * std::cos(y / 170) +
                             12 * std::fabs(std::sin((x + 2 * y) / 95)) + 2 * std::sin(x / 23) +
                             bump(random);
            std::snprintf(number, sizeof number, "%.2f", z);
            text += number;
            text += c + 1 < cols ? ' ' : '\n';
        }
    }
    return text;
}

struct viewpoint {
    int dem;  // 0 the example's, 1 the rough ground
    int row, col;
};

// Every n-th source cell of the example, row by row, for `count` of them.
std::vector<viewpoint> example_sources(int count) {
    const read_back sources =
        read(std::string(VELMORA_SOURCE_DIR) + "/examples/alpine/sources.asc");
    std::vector<viewpoint> all;
    for (int r = 0; r < sources.values.rows(); ++r)
        for (int c = 0; c < sources.values.cols(); ++c)
            if (sources.values(r, c) > 0) all.push_back({0, r, c});
    std::vector<viewpoint> chosen;
    const std::size_t step = all.size() / static_cast<std::size_t>(count);
    for (std::size_t i = step / 2;
         i < all.size() && chosen.size() < static_cast<std::size_t>(count); i += step)
        chosen.push_back(all[i]);
    return chosen;
}

TEST(ViewshedAgainstGrass, NearlyEveryCellSeenOrHiddenAlike) {
    if (!grass_installed()) GTEST_SKIP() << "GRASS is not installed";
    temp_dir dir;
    const std::string dems[] = {std::string(VELMORA_SOURCE_DIR) + "/examples/alpine/dem.asc",
                                dir.write("rough.asc", rough_ground_text())};
    // The example's release cells, on cliffs above long slopes, and points
    // on the rough ground.
    std::vector<viewpoint> points = example_sources(6);
    ASSERT_EQ(points.size(), 6u);
    for (const viewpoint p : {viewpoint{1, 230, 40}, {1, 225, 130}, {1, 236, 220}})
        points.push_back(p);
    std::vector<read_back> grounds;
    for (const std::string& dem : dems) grounds.push_back(read(dem));
    ASSERT_FALSE(HasFailure());

    // One GRASS session for every viewshed, in a temporary location in the
    // Swiss system both DEMs' coordinates are in.
    std::string script = "set -e\n";
    for (int d = 0; d < 2; ++d)
        script +=
            "r.in.gdal -o --quiet input='" + dems[d] + "' output=dem" + std::to_string(d) + "\n";
    std::vector<std::string> outputs;
    for (const viewpoint& p : points) {
        const grid_header& h = grounds[static_cast<std::size_t>(p.dem)].header;
        const std::string out = dir.file("seen" + std::to_string(outputs.size()) + ".asc");
        char where[96];
        std::snprintf(where, sizeof where, "%.3f,%.3f", h.xmin + p.col * h.dx,
                      h.ymin + p.row * h.dy);
        const std::string dem = "dem" + std::to_string(p.dem);
        script += "g.region raster=" + dem + "\n";
        script += "r.viewshed -c -r -b --quiet --overwrite input=" + dem +
                  " output=seen coordinates=" + where +
                  " observer_elevation=0.1 target_elevation=0\n";
        script += "r.out.gdal --quiet --overwrite input=seen format=AAIGrid output='" + out + "'\n";
        outputs.push_back(out);
    }
    dir.write("viewsheds.sh", script);
    const std::string command = "cd '" + dir.path().string() + "' && HOME='" + dir.path().string() +
                                "' grass --tmp-location EPSG:2056 --exec bash viewsheds.sh "
                                "> grass.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_bytes(dir.file("grass.log"));

    // Cells compared and cells alike, per DEM.
    long compared[2] = {0, 0};
    long alike[2] = {0, 0};
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const viewpoint& p = points[i];
        const read_back& ground = grounds[static_cast<std::size_t>(p.dem)];
        const read_back seen = read(outputs[i]);
        ASSERT_EQ(seen.values.rows(), ground.values.rows());
        ASSERT_EQ(seen.values.cols(), ground.values.cols());
        sight_walk walk(ground.values, ground.header, 0.0, p.row, p.col);
        long cells = 0, same = 0, hidden = 0;
        for (int m = 0; m < ground.values.rows(); ++m) {
            for (int q = 0; q < ground.values.cols(); ++q) {
                if (m == p.row && q == p.col) continue;
                if (is_nodata_cell(ground.values(m, q), ground.header.nodata)) continue;
                const bool clear = walk.clear_to(m, q);
                ++cells;
                hidden += !clear;
                same += clear == (seen.values(m, q) == 1.0f);
            }
        }
        compared[p.dem] += cells;
        alike[p.dem] += same;
        const double share = static_cast<double>(same) / static_cast<double>(cells);
        std::printf("viewpoint %d,%d on DEM %d: %.4f of %ld cells alike, %ld hidden\n", p.row,
                    p.col, p.dem, share, cells, hidden);
        // Downhill from a viewpoint r.viewshed hides a little more of an
        // even slope than the plane's own lines do (it holds each cell's
        // corners, the mean of four cells, at the distance of its centre),
        // which for single viewpoints above long slopes costs up to a few
        // hundredths; over many viewpoints it stays below half a percent.
        EXPECT_GE(share, 0.975) << "viewpoint " << p.row << "," << p.col << " on DEM " << p.dem;
        // Neither all seen nor all hidden, or the comparison would say little.
        EXPECT_GT(hidden, cells / 50);
        EXPECT_LT(hidden, cells - cells / 50);
    }
    // The rough ground's metre of noise between 10 m cells next to each
    // viewpoint makes the two models part more often.
    const double least[2] = {0.995, 0.99};
    for (int d = 0; d < 2; ++d) {
        const double share = static_cast<double>(alike[d]) / static_cast<double>(compared[d]);
        std::printf("DEM %d: %.4f of %ld cells alike\n", d, share, compared[d]);
        EXPECT_GE(share, least[d]) << "DEM " << d;
    }
}

}  // namespace
}  // namespace velmora
