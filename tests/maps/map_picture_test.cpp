// A PNG of a grid with more cells than its frame has pixels is drawn from the
// cells under the pixels alone: every pixel must be the one the map of every
// cell shows, and a source cell between the sampled ones must still be
// outlined.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <random>

#include "map_fixture.h"
#include "maps/map_files.h"
#include "maps/map_layout.h"
#include "maps/prepared_map.h"

using namespace velmora;

namespace {

// A page 400 pixels wide has a frame of 287 pixels: 500 columns are two
// cells a pixel, 700 three.
constexpr int page_width = 400;
constexpr int rows = 61;

// A valley side with ridges, roughened, with holes of NODATA.
std::vector<float> terrain(int cols, int r0, int c0, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> bump(-2.0f, 2.0f);
    std::vector<float> z(static_cast<std::size_t>(rows) * cols);
    for (int n = 0; n < rows; ++n)
        for (int c = 0; c < cols; ++c)
            z[n * cols + c] =
                static_cast<float>(900 - 6.0 * (n + r0) + 25 * std::sin((c + c0) / 5.0)) +
                bump(random);
    for (int k = 0; k < 40; ++k) z[random() % z.size()] = -9999.0f;
    return z;
}

// Velocities over part of the ground, -1 unreached, NODATA here and there.
std::vector<float> velocities(int cols) {
    std::vector<float> v(static_cast<std::size_t>(rows) * cols, -1.0f);
    for (int n = 5; n < rows - 8; ++n)
        for (int c = 10 + n / 3; c < cols - 4; ++c) v[n * cols + c] = 0.5f * c + 0.25f * n;
    v[20 * cols + 40] = -9999.0f;
    return v;
}

QImage image_of(const prepared_map& m, const map_layout& l) {
    QImage image;
    image.loadFromData(map_png(m, l), "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

struct picture_case {
    const char* name;
    int cols;
    int den;             // cells a pixel
    bool dem;            // a DEM beneath, else an elevation grid shading itself
    int dem_rows_north;  // the DEM's lattice shifted by whole cells
    int dem_cols_east;
    bool multidirectional;
};

}  // namespace

TEST(MapPicture, PixelsOfSampledCellsAreThoseOfTheWholeMap) {
    need_gui();
    const picture_case cases[] = {
        {"two cells a pixel, DEM shifted", 500, 2, true, 3, -7, false},
        {"three cells a pixel, DEM on the lattice, four suns", 700, 3, true, 0, 0, true},
        {"three cells a pixel, DEM shifted the other way", 700, 3, true, -2, 5, false},
        {"elevations shading themselves", 700, 3, false, 0, 0, false},
        {"a pixel a cell", 280, 1, true, 1, 1, false},
    };
    for (const picture_case& t : cases) {
        SCOPED_TRACE(t.name);
        const int cols = t.cols;
        map_inputs in;
        if (t.dem) {
            in.result = fixture_grid(rows, cols, 10, 1000, 2000, velocities(cols));
            in.quantity = map_quantity::velocity;
            in.dem = fixture_grid(rows, cols, 10, 1000 + 10 * t.dem_cols_east,
                                  2000 + 10 * t.dem_rows_north,
                                  terrain(cols, t.dem_rows_north, t.dem_cols_east, 5));
        } else {
            in.result = fixture_grid(rows, cols, 10, 1000, 2000, terrain(cols, 0, 0, 9));
            in.quantity = map_quantity::elevation;
        }
        in.title = t.name;
        map_style style;
        style.sun.multidirectional = t.multidirectional;

        const map_preparation whole = prepare_map(in, style);
        ASSERT_TRUE(whole.error.empty()) << whole.error;
        const map_layout l = layout_map(whole.map, page_width);

        map_inputs taken = in;
        map_preparation sampled = prepare_unshaded_map(taken, style);
        ASSERT_TRUE(sampled.error.empty()) << sampled.error;
        const map_layout sampled_layout = layout_map(sampled.map, page_width);
        ASSERT_EQ(sampled_layout.frame, l.frame);
        ASSERT_EQ(sampled_layout.den, l.den);
        ASSERT_EQ(l.den, t.den);
        shade_map(sampled.map, taken, &sampled_layout);
        EXPECT_EQ(sampled.map.on_pixels, l.den > 1);
        if (l.den > 1) {
            EXPECT_EQ(sampled.map.values.cols(), l.frame.width());
            EXPECT_EQ(sampled.map.values.rows(), l.frame.height());
        }
        // The legend's range is still that of every cell.
        EXPECT_EQ(sampled.map.valid_cells, whole.map.valid_cells);
        EXPECT_EQ(sampled.map.valid_max, whole.map.valid_max);

        const QImage expected = image_of(whole.map, l);
        const QImage drawn = image_of(sampled.map, sampled_layout);
        ASSERT_EQ(drawn.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (drawn.pixel(x, y) != expected.pixel(x, y) && ++differing <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y;
        EXPECT_EQ(differing, 0);
    }
}

TEST(MapPicture, APixelOverAnySourceCellIsASource) {
    need_gui();
    constexpr int cols = 700;
    map_inputs in;
    in.result = fixture_grid(rows, cols, 10, 1000, 2000, velocities(cols));
    in.quantity = map_quantity::velocity;
    // Single source cells scattered, a line one cell wide and the last
    // row and column, which the frame's last pixels hold only in part.
    std::vector<float> codes(static_cast<std::size_t>(rows) * cols, -9999.0f);
    std::mt19937 random(3);
    for (int k = 0; k < 60; ++k) codes[random() % codes.size()] = 120.0f;
    for (int c = 0; c < cols; ++c) codes[30 * cols + c] = 0.0f;
    codes[(rows - 1) * cols + 7] = 360.0f;
    codes[12 * cols + cols - 1] = 90.0f;
    in.sources = fixture_grid(rows, cols, 10, 1000, 2000, codes);
    const std::vector<float> north_first = codes;

    map_preparation p = prepare_unshaded_map(in, {});
    ASSERT_TRUE(p.error.empty()) << p.error;
    const map_layout l = layout_map(p.map, page_width);
    ASSERT_EQ(l.den, 3);
    shade_map(p.map, in, &l);
    ASSERT_TRUE(p.map.on_pixels);
    const int pixel_rows = l.frame.height();
    const int pixel_cols = l.frame.width();
    ASSERT_EQ(p.map.source.rows(), pixel_rows);
    ASSERT_EQ(p.map.source.cols(), pixel_cols);
    int marked = 0;
    for (int y = 0; y < pixel_rows; ++y)
        for (int x = 0; x < pixel_cols; ++x) {
            bool any = false;
            for (int n = 3 * y; n < std::min(rows, 3 * y + 3); ++n)
                for (int c = 3 * x; c < std::min(cols, 3 * x + 3); ++c) {
                    const float v = north_first[n * cols + c];
                    any = any || (v >= 0 && v <= 360);
                }
            EXPECT_EQ(p.map.source(pixel_rows - 1 - y, x), any ? 1 : 0) << x << "," << y;
            marked += any;
        }
    EXPECT_GT(marked, pixel_cols);
}
