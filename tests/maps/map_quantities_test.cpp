// Maps of the reach-angle map and of the probability of reach: what a grid
// without its project is taken for, the legends' units, the colours of known
// cells, and the caption's coordinate system and line-of-sight option.

#include <gtest/gtest.h>

#include <QImage>

#include "grids/coordinate_system.h"
#include "map_fixture.h"
#include "maps/map_command.h"
#include "maps/map_files.h"
#include "maps/map_layout.h"
#include "maps/prepared_map.h"

using namespace velmora;

namespace {

// The picture is checked after a trip through the PNG bytes, so encoding is covered along with
// drawing. The PNG reader chooses its own pixel format, and converting to ARGB32 keeps alpha and
// colour in a known form.
QImage png_of(const prepared_map& m, const map_layout& l) {
    QImage image;
    image.loadFromData(map_png(m, l), "PNG");
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Rows count from the south while fixture_grid takes its values northern row first and image y
// grows downwards; the number of rows is therefore needed to find a row's pixel. In a grid of 2
// rows the first values listed are row 1.
QRgb pixel_of_cell(const QImage& image, const map_layout& l, int row, int col, int rows) {
    return image.pixel(static_cast<int>(l.pixel_x_of_column(col)),
                       static_cast<int>(l.pixel_y_of_row(row, rows)));
}

}  // namespace

TEST(MapQuantities, GridsWithoutAProjectAreTakenForWhatTheyHold) {
    struct guess_case {
        std::vector<float> values;  // 2 x 2, -9999 NODATA
        map_quantity expected;
    };
    // The first two cases differ in one cell: a 3 in place of a 1 turns a reach into a count.
    // Cells of 1 alone also lie between 0 and 1, so the probability cases each hold a fraction to
    // set them apart from a reach.
    const guess_case cases[] = {
        {{1, -1, 1, -9999}, map_quantity::reach},
        {{3, -1, 1, -9999}, map_quantity::count},
        {{800.5f, 801, 799.25f, 802}, map_quantity::elevation},
        {{0.25f, 0, 1, -9999}, map_quantity::probability},
        {{0.0001f, 0.5f, -9999, -9999}, map_quantity::probability},
        {{33.2781f, 90, 20.0001f, -9999}, map_quantity::angle},
        // Velocities: above 1 and a maximum other than 90.
        {{12.5f, 61.3f, 0, -9999}, map_quantity::value},
        {{33.2f, 89.9f, 20.5f, -9999}, map_quantity::value},
        // An angle needs a slope above 0; a velocity map holds 0 at its sources.
        {{0, 45.5f, 90, -9999}, map_quantity::value},
        {{1.5f, 90.5f, 20, -9999}, map_quantity::value},
    };
    for (const guess_case& k : cases) {
        const header_and_values g = fixture_grid(2, 2, 5, 0, 0, k.values);
        EXPECT_EQ(guessed_quantity(g.values, g.header), k.expected)
            << k.values[0] << " " << k.values[1] << " " << k.values[2];
    }
}

TEST(MapQuantities, NamesHeadingsAndUnits) {
    EXPECT_EQ(quantity_named("angle"), map_quantity::angle);
    EXPECT_EQ(quantity_named("probability"), map_quantity::probability);
    // A quantity with a unit shows it in brackets after its name; one without has an empty unit
    // and no brackets in its heading.
    EXPECT_EQ(quantity_heading(map_quantity::angle), "Reach angle [\u00b0]");
    EXPECT_EQ(quantity_unit(map_quantity::angle), "\u00b0");
    EXPECT_EQ(quantity_heading(map_quantity::probability), "Probability of reach");
    EXPECT_EQ(quantity_unit(map_quantity::probability), "");
    // Every name is in the list the help text shows, and reads back.
    for (const std::string& name : quantity_names()) {
        // A name added to quantity_names() must also stand in quantity_name_list and be known to
        // quantity_named, or this loop fails.
        EXPECT_NE(std::string(quantity_name_list).find(name), std::string::npos) << name;
        EXPECT_TRUE(quantity_named(name)) << name;
    }
}

TEST(MapQuantities, ProbabilitiesAreColouredOnTheWholeRangeFromZeroToOne) {
    need_gui();
    map_inputs in;
    in.result = fixture_grid(2, 3, 10, 0, 0, {0.2f, 0.6f, -9999, 0.4f, -1, 0.3f});
    in.quantity = guessed_quantity(in.result.values, in.result.header);
    ASSERT_EQ(in.quantity, map_quantity::probability);
    const map_preparation p = prepare_map(in, {});
    ASSERT_TRUE(p.error.empty()) << p.error;
    // The scale does not follow the cells here: they span 0.2 to 0.6, and a scale fitted to them
    // would give 0.6 the ramp's last colour instead of the one at 0.6. The valid minimum and
    // maximum still tell what the cells hold, without the -1 and the NODATA.
    EXPECT_EQ(p.map.scale.low, 0.0);
    EXPECT_EQ(p.map.scale.high, 1.0);
    EXPECT_FLOAT_EQ(p.map.valid_min, 0.2f);
    EXPECT_FLOAT_EQ(p.map.valid_max, 0.6f);
    const map_layout l = layout_map(p.map, 800);
    const QImage image = png_of(p.map, l);
    const colour_ramp viridis = *ramp_named("viridis");
    // The ramp is asked at the float the grid stores, since 0.6 as a double is a slightly
    // different number and could round to another colour.
    EXPECT_EQ(pixel_of_cell(image, l, 1, 1, 2), opaque(viridis.at(0.6f)));
    EXPECT_EQ(pixel_of_cell(image, l, 1, 0, 2), opaque(viridis.at(0.2f)));
    EXPECT_EQ(pixel_of_cell(image, l, 0, 0, 2), opaque(viridis.at(0.4f)));
    EXPECT_EQ(qAlpha(pixel_of_cell(image, l, 0, 1, 2)), 0);  // unreached
    EXPECT_EQ(qAlpha(pixel_of_cell(image, l, 1, 2, 2)), 0);  // NODATA
}

TEST(MapQuantities, AnglesAreColouredFromTheLowestToTheSteepestReached) {
    need_gui();
    map_inputs in;
    in.result = fixture_grid(1, 4, 10, 0, 0, {30, 60, 90, -9999});
    in.quantity = map_quantity::angle;
    const map_preparation p = prepare_map(in, {});
    ASSERT_TRUE(p.error.empty()) << p.error;
    // Unlike probabilities, angles stretch the ramp over the values present, so 60 lies at (60 -
    // 30) / (90 - 30) = 0.5, the middle of the ramp. NODATA takes no part, or the low end would be
    // -9999.
    EXPECT_EQ(p.map.scale.low, 30.0);
    EXPECT_EQ(p.map.scale.high, 90.0);
    const map_layout l = layout_map(p.map, 800);
    const QImage image = png_of(p.map, l);
    const colour_ramp viridis = *ramp_named("viridis");
    EXPECT_EQ(pixel_of_cell(image, l, 0, 0, 1), opaque(viridis.stops.front()));
    EXPECT_EQ(pixel_of_cell(image, l, 0, 1, 1), opaque(viridis.at(0.5)));
    EXPECT_EQ(pixel_of_cell(image, l, 0, 2, 1), opaque(viridis.stops.back()));
    EXPECT_EQ(qAlpha(pixel_of_cell(image, l, 0, 3, 1)), 0);
}

TEST(MapQuantities, TheCaptionNamesTheCoordinateSystemWhenAGridGivesOne) {
    const std::string lv95 = coordinate_system_from("EPSG:2056");
    // With an empty text here the first two cases would be the same as the third, which names no
    // system.
    ASSERT_FALSE(lv95.empty());
    struct system_case {
        std::string result, dem;
        std::string first_line;  // of the caption
    };
    const std::string named = "Coordinates: CH1903+ / LV95 (EPSG:2056)";
    // The system may come from the result or, when that has none, from the DEM. Its line goes
    // before the caption given; with neither, the given line is both first and last.
    for (const system_case& k : {system_case{lv95, "", named}, system_case{"", lv95, named},
                                 system_case{"", "", "Cone slope"}}) {
        map_inputs in;
        in.result = fixture_grid(2, 2, 5, 0, 0, {1, 2, 3, -1});
        in.result.header.coordinate_system = k.result;
        in.dem = fixture_grid(2, 2, 5, 0, 0, {10, 20, 30, 40});
        in.dem->header.coordinate_system = k.dem;
        in.caption = {"Cone slope"};
        const map_preparation p = prepare_map(in, {});
        ASSERT_TRUE(p.error.empty()) << p.error;
        ASSERT_FALSE(p.map.caption.empty());
        EXPECT_EQ(p.map.caption.front(), k.first_line);
        EXPECT_EQ(p.map.caption.back(), "Cone slope");
    }
}

TEST(MapQuantities, TheRunCaptionGivesTheLineOfSightOnlyWhenItIsOn) {
    project_parameters p;
    p.cone_angle = 33;
    EXPECT_EQ(run_caption(p).front().find("line of sight"), std::string::npos);
    p.line_of_sight = 1;
    // The option closes the caption's first line, so the check is on the ending: without a
    // tolerance set, nothing may follow "line of sight".
    EXPECT_TRUE(run_caption(p).front().ends_with(", line of sight"));
    p.line_of_sight_tolerance = 2.5;
    EXPECT_TRUE(run_caption(p).front().ends_with(", line of sight with 2.5 m tolerance"));
}
