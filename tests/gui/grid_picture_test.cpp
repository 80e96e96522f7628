// The picture transfer between pixel arrays and the screen's QImage.
#include "gui/grid_picture.h"

#include <QtTest>

#include "viewers/grid_rendering.h"
#include "viewers/pixel_packing.h"

using namespace velmora;

namespace {

// Fills each pixel with (3x + 5y) modulo values, so neighbours differ and a shifted or swapped row
// shows up in a comparison. With 16 values, pixel (3, 2) gets 19 % 16 = 3. The caller keeps values
// between 1 and 256 so that the result fits a byte.
pixel_array pattern(int width, int height, int values) {
    pixel_array pixels;
    if (!pixels.try_allocate(width, height)) qFatal("no memory for a test picture");
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels(x, y) = static_cast<std::uint8_t>((3 * x + 5 * y) % values);
    return pixels;
}

bitmap_description description_of(int width, int height, int bits) {
    bitmap_description description;
    description.width = width;
    description.height = height;
    description.bits_per_pixel = static_cast<std::uint16_t>(bits);
    description.colours = viewer_palette();
    // A 1-bit pixel can select only entries 0 and 1, so these become black and white; the other
    // entries keep the viewer palette.
    if (bits == 1) {
        description.colours[0] = rgb_quad{0, 0, 0, 0};
        description.colours[1] = rgb_quad{255, 255, 255, 0};
    }
    return description;
}

}  // namespace

class grid_picture_test : public QObject {
    Q_OBJECT
  private slots:
    void eight_bit_picture_reads_back_as_drawn() {
        // Bitmap rows are padded to four bytes: width 4 needs no padding, 6 needs two bytes and 7
        // needs one.
        for (int width : {4, 6, 7}) {
            picture_box box;
            const pixel_array drawn = pattern(width, 5, 256);
            // The transfer calls return an empty status on success, hence the negation.
            QVERIFY(!set_dib_pixels(box, description_of(width, 5, 8), drawn));
            QCOMPARE(box.size(), QSize(width, 5));
            QCOMPARE(box.persistent_image().format(), QImage::Format_Indexed8);

            bitmap_description read;
            pixel_array back;
            QVERIFY(!get_dib_pixels_with_palette(box, read, back, 8));
            QCOMPARE(back.width(), width);  // exactly w elements, no padding
            QCOMPARE(back.height(), 5);
            QVERIFY(back == drawn);
            QCOMPARE(read.header_size, 40u);
            QCOMPARE(read.width, width);
            QCOMPARE(read.height, 5);
            QCOMPARE(read.bits_per_pixel, std::uint16_t{8});
            QCOMPARE(read.planes, std::uint16_t{1});
            QVERIFY(read.colours == viewer_palette());
        }
    }

    void one_and_four_bit_pictures_round_trip() {
        for (int bits : {1, 4}) {
            const int values = bits == 1 ? 2 : 16;
            picture_box box;
            const pixel_array drawn = pattern(10, 3, values);
            bitmap_description description = description_of(10, 3, bits);
            if (bits == 4) {
                // The 4-bit read maps onto the 16 standard colours: draw with them.
                bitmap_description standard;
                pixel_array ignored;
                // An empty box cannot be read, so a single pixel is drawn first; the 4-bit read
                // then supplies the colours, and its pixels are dropped.
                QVERIFY(!set_dib_pixels(box, description_of(1, 1, 8), pattern(1, 1, 1)));
                QVERIFY(!get_dib_pixels_with_palette(box, standard, ignored, 4));
                description.colours = standard.colours;
            }
            QVERIFY(!set_dib_pixels(box, description, drawn));
            bitmap_description read;
            pixel_array back;
            QVERIFY(!get_dib_pixels_with_palette(box, read, back, bits));
            QCOMPARE(back.width(), unpacked_width(bits, 10));  // 32 for 1 bit, 16 for 4
            // The loop runs over the padded width. Ten 1-bit pixels fill out to 32 and ten 4-bit
            // pixels to 16, and the columns from 10 onwards must read as 0.
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < back.width(); ++x)
                    QCOMPARE(int(back(x, y)), x < 10 ? int(drawn(x, y)) : 0);
        }
    }

    void other_depths_are_refused_or_drawn_black() {
        picture_box box;
        // With a picture in the box, the refusal below can only come from the depth; an empty box
        // gives a different error number.
        QVERIFY(!set_dib_pixels(box, description_of(6, 6, 8), pattern(6, 6, 256)));
        bitmap_description read;
        pixel_array back;
        const dib_status refused = get_dib_pixels_with_palette(box, read, back, 24);
        QVERIFY(refused.has_value());
        QCOMPARE(refused->number, 0x800403E9u);

        // A depth the drawing does not convert gives an all-zero bitmap: black.
        QVERIFY(!set_dib_pixels(box, description_of(2, 2, 24), pattern(2, 2, 256)));
        QCOMPARE(box.persistent_image().pixel(1, 1), qRgb(0, 0, 0));
    }

    void empty_picture_cannot_be_read_or_drawn() {
        picture_box box;
        bitmap_description read;
        pixel_array back;
        QCOMPARE(get_dib_pixels_with_palette(box, read, back, 8)->number, 0x800403EDu);
        QCOMPARE(set_dib_pixels(box, description_of(0, 0, 8), pixel_array{})->number, 0x800403F0u);
    }

    // Colours are painted but indexes are read back: white returns as 255 and blue as 0. The
    // pattern reaches only 15 + 25 = 40 here, so 255 can come only from the fill. Pixel (4, 1)
    // lies outside both painted blocks and must keep its 3 * 4 + 5 * 1 = 17.
    void painted_block_takes_the_palette_entry() {
        picture_box box;
        QVERIFY(!set_dib_pixels(box, description_of(6, 6, 8), pattern(6, 6, 200)));
        box.fill_block(QRect(3, 3, 3, 3), qRgb(255, 255, 255));
        box.fill_block(QRect(-3, 0, 3, 3), qRgb(0, 0, 255));  // outside: nothing
        box.fill_block(QRect(0, 0, 3, 3), qRgb(0, 0, 255));
        bitmap_description read;
        pixel_array back;
        QVERIFY(!get_dib_pixels_with_palette(box, read, back, 8));
        QCOMPARE(int(back(4, 4)), 255);
        QCOMPARE(int(back(1, 1)), 0);
        QCOMPARE(int(back(4, 1)), int(pattern(6, 6, 200)(4, 1)));
    }
};

QTEST_MAIN(grid_picture_test)
#include "grid_picture_test.moc"
