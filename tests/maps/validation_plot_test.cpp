#include "maps/validation_plot.h"

#include <gtest/gtest.h>

#include <QImage>

#include "map_fixture.h"

namespace velmora {
namespace {

bool reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }

// The best slope is marked where the slope axis puts it: in the right panel,
// a fifth of the way from 30° to 40° for a best slope of 32°.
TEST(ValidationPlot, MarksTheBestSlopeOnTheSlopeAxis) {
    need_gui();
    validation_summary s;
    for (int i = 0; i <= 10; ++i) {
        validation_row r;
        r.slope = 30 + i;
        r.hit_rate = 1.0 - 0.05 * i;
        r.false_alarm_rate = i < 2 ? 0.2 - 0.1 * i : 0.0;
        r.tss = r.hit_rate - r.false_alarm_rate;
        s.rows.push_back(r);
    }
    s.best = 2;
    s.auc = 0.97;
    const QImage image = QImage::fromData(validation_plot_png(s, 1200, 520));
    ASSERT_EQ(image.width(), 1200);
    ASSERT_EQ(image.height(), 520);
    // The right panel's plot area spans x 680 .. 1170 (80 + 600 to 600 + 570).
    const int best_x = 680 + (1170 - 680) * 2 / 10;
    int red_rows = 0;
    for (int y = 60; y < 440; ++y) {
        bool found = false;
        for (int x = best_x - 2; x <= best_x + 2; ++x) found = found || reddish(image.pixel(x, y));
        red_rows += found;
    }
    EXPECT_GT(red_rows, 150);  // a dashed line down the panel
    int red_elsewhere = 0;
    for (int y = 60; y < 440; ++y) red_elsewhere += reddish(image.pixel(best_x + 150, y));
    EXPECT_EQ(red_elsewhere, 0);
}

}  // namespace
}  // namespace velmora
