// The legend of a classed map keeps every class, the north arrow and the
// scale bar on the page, for every number of classes the option takes.

#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "map_fixture.h"
#include "maps/map_files.h"
#include "maps/map_layout.h"
#include "maps/map_painter.h"
#include "maps/prepared_map.h"
#include "maps/value_scale.h"

using namespace velmora;

namespace {

// A 4 x 30 strip of values 0 to 119: a frame lower than any long legend.
map_inputs strip() {
    std::vector<float> values;
    for (int i = 0; i < 120; ++i) values.push_back(static_cast<float>(i));
    map_inputs in;
    in.result = fixture_grid(4, 30, 10, 1000, 2000, values);
    in.quantity = map_quantity::velocity;
    in.title = "strip";
    return in;
}

std::string limits(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i) list += (i > 1 ? "," : "") + std::to_string(i);
    return list;
}

map_preparation classed(int limits_count) {
    map_style style;
    const parsed_classes classes = parse_classes(limits(limits_count));
    EXPECT_EQ(classes.error, "");
    style.breaks = classes.breaks;
    return prepare_map(strip(), style);
}

}  // namespace

TEST(MapLegend, EveryClassAndTheScaleBarStayOnThePage) {
    need_gui();
    for (const int width : {0, 800, 1600}) {
        for (const int count : {1, 7, 12, 40, static_cast<int>(most_class_limits)}) {
            const map_preparation p = classed(count);
            ASSERT_TRUE(p.error.empty()) << p.error;
            const map_layout l = layout_map(p.map, width);
            const double bottom = panel_content_bottom(p.map, l);
            EXPECT_LE(bottom, l.panel.bottom()) << width << " " << count;
            EXPECT_LE(l.panel.bottom(), l.caption.top()) << width << " " << count;
            EXPECT_LE(l.caption.bottom(), l.height) << width << " " << count;
            // The scale bar's left block is drawn in black on the page, just
            // above its labels at the bottom of the panel's content.
            QImage image;
            image.loadFromData(map_png(p.map, l), "PNG");
            ASSERT_EQ(image.height(), l.height);
            const int x = static_cast<int>(l.panel.left() + 4 * l.unit);
            bool black = false;
            for (int y = static_cast<int>(bottom - 45 * l.unit); y < bottom && !black; ++y)
                black = y >= 0 && y < image.height() && image.pixel(x, y) == qRgb(0, 0, 0);
            EXPECT_TRUE(black) << width << " " << count;
        }
    }
}

TEST(MapLegend, AFewClassesKeepThePageOfAContinuousLegend) {
    need_gui();
    // Up to about ten classes fit the panel's usual room: the page is the
    // same as without classes, so that such maps stay as they were drawn.
    for (const int width : {0, 800}) {
        const map_preparation continuous = prepare_map(strip(), {});
        const map_layout usual = layout_map(continuous.map, width);
        for (const int count : {1, 5, 8}) {
            const map_layout l = layout_map(classed(count).map, width);
            EXPECT_EQ(l.height, usual.height) << width << " " << count;
            EXPECT_EQ(l.panel, usual.panel) << width << " " << count;
        }
        EXPECT_GT(layout_map(classed(40).map, width).height, usual.height) << width;
    }
}

TEST(MapLegend, MoreClassLimitsThanALegendHoldsAreRefused) {
    EXPECT_EQ(parse_classes(limits(static_cast<int>(most_class_limits))).error, "");
    const parsed_classes over = parse_classes(limits(static_cast<int>(most_class_limits) + 1));
    EXPECT_EQ(over.error, "--classes: at most 99 class limits (100 classes) fit a legend");
    EXPECT_TRUE(over.breaks.empty() || over.breaks.size() <= most_class_limits);
}
