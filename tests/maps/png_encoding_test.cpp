/*
 * Compares png_bytes with Qt's own PNG writer byte for byte, reads its output back, and checks
 * that a picture without pixels yields no bytes. Both writers are handed the same image from
 * drawn_picture, so a difference can come only from the encoding. The tests that draw call
 * need_gui() first, because Qt needs a GUI application to draw text.
 */
#include "maps/png_encoding.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>

#include "map_fixture.h"

namespace velmora {
namespace {

// A picture as the maps draw them: ARGB32, transparent where nothing is
// drawn, half-transparent and opaque strokes, text.
QImage drawn_picture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QLinearGradient ramp(0, 0, width, height);
    ramp.setColorAt(0, QColor(10, 200, 30, 255));
    ramp.setColorAt(1, QColor(250, 20, 90, 40));
    // The ramp covers only the middle three fifths of the width, which leaves transparent pixels
    // at the sides, and its alpha falls from 255 towards 40 across the picture.
    p.fillRect(QRectF(width * 0.2, 0, width * 0.6, height), ramp);
    p.setPen(QPen(QColor(0, 0, 0, 128), 3));
    p.drawLine(0, height, width, 0);
    p.drawText(QRectF(0, 0, width, height), Qt::AlignCenter, QStringLiteral("N 1000 m"));
    return image;
}

QByteArray qt_png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The maps, plots and reports were written by Qt's PNG writer before; they
// stay byte for byte what it wrote, resolution chunk included.
TEST(PngBytes, AreTheBytesQtsOwnWriterPutsOut) {
    need_gui();
    struct picture_case {
        int width, height, dots_x, dots_y;
    };
    // Dots of 0 leave the resolution a new QImage has. The 300 x 211 case sets unequal values,
    // 5000 and 2000, so that swapped axes would show in the bytes.
    for (const picture_case& c :
         {picture_case{1, 1, 0, 0}, picture_case{37, 5, 0, 0}, picture_case{300, 211, 5000, 2000},
          picture_case{64, 640, 3780, 3780}}) {
        QImage image = drawn_picture(c.width, c.height);
        if (c.dots_x > 0) {
            image.setDotsPerMeterX(c.dots_x);
            image.setDotsPerMeterY(c.dots_y);
        }
        const QByteArray ours = png_bytes(image);
        ASSERT_FALSE(ours.isEmpty()) << c.width << " x " << c.height;
        EXPECT_EQ(ours, qt_png(image)) << c.width << " x " << c.height;
    }
}

TEST(PngBytes, ReadBackAsTheSamePixelsAndResolution) {
    need_gui();
    QImage image = drawn_picture(41, 17);
    image.setDotsPerMeterX(4000);
    image.setDotsPerMeterY(3000);
    const QImage back =
        QImage::fromData(png_bytes(image), "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(back.dotsPerMeterX(), 4000);
    EXPECT_EQ(back.dotsPerMeterY(), 3000);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(back.pixel(x, y), image.pixel(x, y)) << x << ", " << y;
}

TEST(PngBytes, NothingForAnEmptyImage) { EXPECT_TRUE(png_bytes(QImage()).isEmpty()); }

TEST(EncodePng, APictureWithoutPixelsIsRefusedWithNoBytes) {
    png_layout layout;
    layout.width = 0;
    layout.height = 4;
    // The text starts filled so that the last check proves a refusal clears it, not merely that
    // nothing was added.
    std::string bytes = "left over";
    const std::uint8_t row[4] = {};
    EXPECT_FALSE(encode_png(
        layout, [&row](int) { return row; }, bytes));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace velmora
