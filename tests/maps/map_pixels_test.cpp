// Maps checked on their pixels: the colour of known cells, transparency where
// a cell holds no value, the legend's range and the world file's placement.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <sstream>

#include "map_fixture.h"
#include "maps/map_files.h"
#include "maps/map_layout.h"
#include "maps/map_painter.h"
#include "maps/prepared_map.h"

using namespace velmora;

namespace {

// 3 rows x 4 columns of 10 m; -9999 NODATA, -1 unreached.
map_inputs velocity_fixture() {
    map_inputs in;
    in.result = fixture_grid(3, 4, 10, 1000, 2000,
                             {2.0f, 4.0f, -9999.0f, 8.0f,  //
                              -1.0f, 3.0f, 5.0f, 6.0f,     //
                              7.0f, -9999.0f, 1.0f, -1.0f});
    in.quantity = map_quantity::velocity;
    in.title = "fixture";
    return in;
}

QImage png_of(const prepared_map& m, const map_layout& l) {
    QImage image;
    image.loadFromData(map_png(m, l), "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

QRgb pixel_of_cell(const QImage& image, const map_layout& l, int row, int col, int rows) {
    return image.pixel(static_cast<int>(l.pixel_x_of_column(col)),
                       static_cast<int>(l.pixel_y_of_row(row, rows)));
}

}  // namespace

// Dark pixels of the title's band (above the frame) in columns [from, to).
int dark_title_pixels(const QImage& image, const map_layout& l, int from, int to) {
    int dark = 0;
    for (int y = 0; y < l.frame.top() - 2; ++y)
        for (int x = from; x < to; ++x)
            if (qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
}

TEST(MapPixels, ALongTitleStaysOnThePage) {
    need_gui();
    map_inputs in = velocity_fixture();
    // A comment of the project runs on without a space.
    const std::string long_title =
        "Synthetic alpine valley side, 600 x 600 cells at 5 m: " + std::string(120, 'W');
    for (const std::string& title : {long_title, std::string("fixture")}) {
        in.title = title;
        const map_preparation p = prepare_map(in, {});
        ASSERT_TRUE(p.error.empty()) << p.error;
        const map_layout l = layout_map(p.map, 800);
        const QImage image = png_of(p.map, l);
        const int margin = static_cast<int>(std::floor(20 * l.unit)) - 1;
        EXPECT_GT(dark_title_pixels(image, l, 0, l.width), 0) << title;
        EXPECT_EQ(dark_title_pixels(image, l, l.width - margin, l.width), 0) << title;
    }
}

TEST(MapPixels, CellsTakeTheRampAtTheirValueAndEmptyCellsAreTransparent) {
    need_gui();
    const map_preparation p = prepare_map(velocity_fixture(), {});
    ASSERT_TRUE(p.error.empty()) << p.error;
    const map_layout l = layout_map(p.map, 800);
    const QImage image = png_of(p.map, l);
    const colour_ramp viridis = *ramp_named("viridis");
    // The range runs from the valid minimum 1 to the valid maximum 8.
    EXPECT_EQ(p.map.scale.low, 1.0);
    EXPECT_EQ(p.map.scale.high, 8.0);
    struct cell {
        int row, col;
        double value;
    };
    for (const cell c : {cell{2, 0, 2}, cell{2, 3, 8}, cell{1, 1, 3}, cell{0, 0, 7}, cell{0, 2, 1}})
        EXPECT_EQ(pixel_of_cell(image, l, c.row, c.col, 3), opaque(viridis.at((c.value - 1) / 7)))
            << c.row << "," << c.col;
    EXPECT_EQ(pixel_of_cell(image, l, 2, 0, 3), opaque(viridis.at(1.0 / 7)));
    EXPECT_EQ(pixel_of_cell(image, l, 0, 2, 3), opaque(viridis.stops.front()));
    EXPECT_EQ(pixel_of_cell(image, l, 2, 3, 3), opaque(viridis.stops.back()));
    for (const auto [row, col] : {std::pair{2, 2}, {1, 0}, {0, 1}, {0, 3}})
        EXPECT_EQ(qAlpha(pixel_of_cell(image, l, row, col, 3)), 0) << row << "," << col;
}

TEST(MapPixels, EmptyCellsShowTheHillshadeBeneath) {
    need_gui();
    map_inputs in = velocity_fixture();
    // A flat DEM: every cell the same grey, sun 45 degrees high.
    in.dem = fixture_grid(3, 4, 10, 1000, 2000, std::vector<float>(12, 500.0f));
    const map_preparation p = prepare_map(in, {});
    ASSERT_TRUE(p.error.empty()) << p.error;
    const map_layout l = layout_map(p.map, 800);
    const QImage image = png_of(p.map, l);
    const QRgb empty = pixel_of_cell(image, l, 2, 2, 3);
    EXPECT_EQ(qAlpha(empty), 255);
    EXPECT_EQ(qRed(empty), qGreen(empty));
    EXPECT_EQ(qRed(empty), qBlue(empty));
    EXPECT_EQ(empty, pixel_of_cell(image, l, 1, 0, 3));
    // A reached cell keeps its colour over the hillshade.
    EXPECT_EQ(pixel_of_cell(image, l, 2, 3, 3), opaque(ramp_named("viridis")->stops.back()));
}

TEST(MapPixels, ClassesColourEachSideOfTheirLimits) {
    need_gui();
    map_style style;
    style.breaks = {3, 6};
    const map_preparation p = prepare_map(velocity_fixture(), style);
    ASSERT_TRUE(p.error.empty());
    const map_layout l = layout_map(p.map, 800);
    const QImage image = png_of(p.map, l);
    const colour_ramp viridis = *ramp_named("viridis");
    // 2 below 3; 3 and 5 from 3 to 6 (a limit opens its upper class); 6, 7, 8 above.
    EXPECT_EQ(pixel_of_cell(image, l, 2, 0, 3), opaque(viridis.at(0)));
    EXPECT_EQ(pixel_of_cell(image, l, 1, 1, 3), opaque(viridis.at(0.5)));
    EXPECT_EQ(pixel_of_cell(image, l, 1, 2, 3), opaque(viridis.at(0.5)));
    EXPECT_EQ(pixel_of_cell(image, l, 1, 3, 3), opaque(viridis.at(1)));
    EXPECT_EQ(pixel_of_cell(image, l, 0, 0, 3), opaque(viridis.at(1)));
}

TEST(MapPixels, AReachIsOneColour) {
    need_gui();
    map_inputs in;
    in.result = fixture_grid(2, 2, 5, 0, 0, {1, -1, 1, -9999});
    in.quantity = guessed_quantity(in.result.values, in.result.header);
    ASSERT_EQ(in.quantity, map_quantity::reach);
    const map_preparation p = prepare_map(in, {});
    const map_layout l = layout_map(p.map, 600);
    const QImage image = png_of(p.map, l);
    EXPECT_EQ(pixel_of_cell(image, l, 1, 0, 2), opaque(p.map.scale.single));
    EXPECT_EQ(pixel_of_cell(image, l, 0, 0, 2), opaque(p.map.scale.single));
    EXPECT_EQ(qAlpha(pixel_of_cell(image, l, 1, 1, 2)), 0);
}

TEST(MapPixels, LegendBarRunsFromTheValidMinimumToTheMaximum) {
    need_gui();
    const map_preparation p = prepare_map(velocity_fixture(), {});
    const map_layout l = layout_map(p.map, 1600);
    const QImage image = png_of(p.map, l);
    // Down the bar's middle: the top is the ramp's end, the bottom its start.
    const colour_ramp viridis = *ramp_named("viridis");
    auto near = [](QRgb a, map_colour b) {
        return std::abs(qRed(a) - b.red) + std::abs(qGreen(a) - b.green) +
                   std::abs(qBlue(a) - b.blue) <=
               6;
    };
    const int x = static_cast<int>(l.panel.left() + 14 * l.unit);
    int top = -1;
    int bottom = -1;
    for (int y = static_cast<int>(l.panel.top()); y < static_cast<int>(l.panel.bottom()); ++y) {
        const QRgb c = image.pixel(x, y);
        if (near(c, viridis.at(1)) && top < 0) top = y;
        if (near(c, viridis.at(0))) bottom = y;
    }
    ASSERT_GE(top, 0);
    ASSERT_GT(bottom, top + 100);
    EXPECT_EQ(p.map.scale.low, p.map.valid_min);
    EXPECT_EQ(p.map.scale.high, p.map.valid_max);
}

TEST(MapPixels, WorldFilePutsEveryCellCentreOnItsPixel) {
    need_gui();
    struct layout_case {
        int rows, cols, width;  // from many pixels a cell to many cells a pixel
    };
    for (const layout_case k :
         {layout_case{3, 4, 800}, {7, 5, 1600}, {40, 900, 600}, {1500, 30, 700}}) {
        std::vector<float> values(static_cast<std::size_t>(k.rows) * k.cols);
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i % 97);
        map_inputs in;
        in.result = fixture_grid(k.rows, k.cols, 2.5, 600000, 200000, values);
        in.quantity = map_quantity::value;
        const map_preparation p = prepare_map(in, {});
        const map_layout l = layout_map(p.map, k.width);
        const QImage image = png_of(p.map, l);
        std::istringstream world(world_file_text(l, p.map.header));
        double a, d, b, e, c, f;
        world >> a >> d >> b >> e >> c >> f;
        ASSERT_EQ(d, 0);
        ASSERT_EQ(b, 0);
        // Every pixel of the frame, placed by the world file, shows the cell
        // under its centre.
        const grid_header& h = p.map.header;
        const double west = h.xmin - h.dx / 2;
        const double south = h.ymin - h.dy / 2;
        int checked = 0;
        for (int py = l.frame.top(); py <= l.frame.bottom(); py += 3)
            for (int px = l.frame.left(); px <= l.frame.right(); px += 3) {
                const double x = c + px * a;
                const double y = f + py * e;
                const int col = static_cast<int>(std::floor((x - west) / h.dx));
                const int row = static_cast<int>(std::floor((y - south) / h.dy));
                if (col >= k.cols || row < 0) continue;  // the last pixel beyond the grid's edge
                ASSERT_EQ(image.pixel(px, py), p.map.argb_at(row, col))
                    << k.rows << "x" << k.cols << " pixel " << px << "," << py;
                ++checked;
            }
        EXPECT_GT(checked, 20);
    }
}

TEST(MapPixels, HazardClassesTakeTheirColoursAndNoHazardShowsTheGround) {
    need_gui();
    map_inputs in;
    // 2 rows x 3 columns; 255 the class GeoTIFF's NODATA.
    in.result = fixture_grid(2, 3, 10, 1000, 2000, {4, 3, 2, 1, 0, 255}, 255);
    in.quantity = map_quantity::hazard;
    const map_preparation p = prepare_map(in, {});
    ASSERT_TRUE(p.error.empty()) << p.error;
    const map_layout l = layout_map(p.map, 800);
    const QImage image = png_of(p.map, l);
    // Row 1 is the northern row: high, medium, low; then residual, none, empty.
    EXPECT_EQ(pixel_of_cell(image, l, 1, 0, 2), qRgb(230, 20, 30));
    EXPECT_EQ(pixel_of_cell(image, l, 1, 1, 2), qRgb(40, 100, 230));
    EXPECT_EQ(pixel_of_cell(image, l, 1, 2, 2), qRgb(255, 235, 0));
    EXPECT_EQ(pixel_of_cell(image, l, 0, 0, 2), qRgb(255, 250, 215));
    EXPECT_EQ(qAlpha(pixel_of_cell(image, l, 0, 1, 2)), 0);
    EXPECT_EQ(qAlpha(pixel_of_cell(image, l, 0, 2, 2)), 0);
    // The legend's matrix: the default one unless the grid's records give another.
    ASSERT_TRUE(p.map.matrix);
    EXPECT_EQ(p.map.matrix->boxes, default_hazard_matrix().boxes);
    in.matrix = read_hazard_matrix("a,b,10\nany,0,high\n").matrix;
    const map_preparation own = prepare_map(in, {});
    ASSERT_TRUE(own.map.matrix);
    EXPECT_EQ(own.map.matrix->intensities, std::vector<std::string>{"any"});
    ASSERT_EQ(p.map.scale.palette.size(), 4u);
    EXPECT_EQ(p.map.scale.palette.front().label, "high");
    EXPECT_EQ(p.map.scale.palette.back().label, "residual");
}

// A screen shows the page at zoom z drawn at unit 1 / z: the cells keep the
// automatic page's scale, the margins, the legend and the caption scale with
// the unit, and the frame keeps to the left margin.
TEST(MapLayoutAtUnit, CellsAsTheAutomaticPageMarginsAtTheUnit) {
    need_gui();
    const map_preparation p = prepare_map(velocity_fixture(), {});
    ASSERT_TRUE(p.error.empty()) << p.error;
    const map_layout automatic = layout_map(p.map, 0);
    for (const double unit : {0.125, 1.0, 2.5, 40.0}) {
        const map_layout l = layout_map_at_unit(p.map, unit);
        EXPECT_EQ(l.unit, unit);
        EXPECT_EQ(l.num, automatic.num) << unit;
        EXPECT_EQ(l.den, automatic.den) << unit;
        EXPECT_EQ(l.frame.size(), automatic.frame.size()) << unit;
        const int left = static_cast<int>(std::lround(110 * unit));
        const int right = static_cast<int>(std::lround(340 * unit));
        EXPECT_EQ(l.frame.topLeft(), QPoint(left, static_cast<int>(std::lround(80 * unit))))
            << unit;
        EXPECT_EQ(l.width, l.frame.width() + left + right) << unit;
        EXPECT_DOUBLE_EQ(l.panel.left(), l.frame.right() + 1 + 40 * unit) << unit;
        EXPECT_DOUBLE_EQ(l.panel.height(), 620 * unit) << unit;
        EXPECT_GE(l.caption.top(), l.frame.bottom() + 50 * unit) << unit;
        EXPECT_GE(l.height, l.caption.bottom()) << unit;
    }
    // The batch tool's automatic page is not the screen's: its width keeps
    // to 1000 pixels at least.
    EXPECT_EQ(automatic.width, std::max(1000, automatic.frame.width() + 450));
}
