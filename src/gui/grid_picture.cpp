/*
 * Shows a grid as a palette picture and moves pixels between that picture and arrays of palette
 * indices. set_dib_pixels packs the indices into bitmap rows, makes an 8-bit indexed image of them
 * and hands it to the picture_box, which keeps it, takes its size times the zoom and paints it.
 * get_dib_pixels_with_palette goes the other way, mapping the kept image onto a table chosen by
 * depth before it fills the caller's array. Mouse positions are sent out in picture coordinates,
 * so receivers need not know the zoom.
 */
#include "gui/grid_picture.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "viewers/pixel_packing.h"

namespace velmora {

namespace {

QRgb rgb_of(const rgb_quad& entry) { return qRgb(entry.red, entry.green, entry.blue); }

rgb_quad quad_of(QRgb colour) {
    // The members run blue, green, red and a zero byte, as in a Windows palette entry, so the
    // order here is the reverse of qRgb's.
    return rgb_quad{static_cast<std::uint8_t>(qBlue(colour)),
                    static_cast<std::uint8_t>(qGreen(colour)),
                    static_cast<std::uint8_t>(qRed(colour)), 0};
}

QList<QRgb> qt_table(const colour_table& table, int entries) {
    QList<QRgb> colours;
    colours.reserve(entries);
    // Nothing checks entries against the table's length; the calls here ask for 2, 16 or 256.
    for (int i = 0; i < entries; ++i) colours.append(rgb_of(table[i]));
    return colours;
}

// The table a read at the given depth maps the picture onto.
QList<QRgb> read_table(int bits_per_pixel) {
    // A colour's position in the list is the index its pixels get, so reordering a list changes
    // what a read returns.
    switch (bits_per_pixel) {
        case 1:
            return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        case 4:
            return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
                    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
        default:
            return qt_table(viewer_palette(), 256);
    }
}

int nearest_entry(const QList<QRgb>& table, QRgb colour) {
    int best = 0;
    // Negative means that no entry has been measured yet. For the colour (250, 10, 0), black lies
    // at 62600 and (255, 0, 0) at 125, so red wins. Of two equally near entries the first is kept,
    // and an empty table gives 0.
    long best_distance = -1;
    for (int i = 0; i < table.size(); ++i) {
        const long dr = qRed(table[i]) - qRed(colour);
        const long dg = qGreen(table[i]) - qGreen(colour);
        const long db = qBlue(table[i]) - qBlue(colour);
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
        if (distance == 0) break;
    }
    return best;
}

// With height 3 and a stride of 8, the top row, y = 0, starts at byte 16 and y = 2 at byte 0.
const std::uint8_t* packed_row(const std::vector<std::uint8_t>& packed, std::int64_t stride,
                               int height, int y) {
    // Packed rows run bottom-up.
    return packed.data() +
           static_cast<std::size_t>(stride) * static_cast<std::size_t>(height - 1 - y);
}

// The bitmap a packed buffer describes, top row first.
QImage image_of(const std::vector<std::uint8_t>& packed, const bitmap_description& d) {
    const int w = d.width;
    const int h = d.height;
    const std::int64_t stride = packed_stride(d.bits_per_pixel, w);
    switch (d.bits_per_pixel) {
        case 8: {
            QImage image(w, h, QImage::Format_Indexed8);
            // A null image means that Qt could not allocate it; set_dib_pixels turns that into
            // drawing_error.
            if (image.isNull()) return image;
            image.setColorTable(qt_table(d.colours, 256));
            // Copied row by row, since the two row orders are opposite and QImage pads its lines
            // by its own rule.
            for (int y = 0; y < h; ++y)
                std::memcpy(image.scanLine(y), packed_row(packed, stride, h, y),
                            static_cast<std::size_t>(w));
            return image;
        }
        case 4: {
            QImage image(w, h, QImage::Format_Indexed8);
            if (image.isNull()) return image;
            image.setColorTable(qt_table(d.colours, 16));
            for (int y = 0; y < h; ++y) {
                const std::uint8_t* in = packed_row(packed, stride, h, y);
                uchar* out = image.scanLine(y);
                // The high half of a byte is the left pixel: 0x3A gives 3 at x = 0 and 10 at x =
                // 1. Each index gets a byte of its own, so the result is an 8-bit image.
                for (int x = 0; x < w; ++x)
                    out[x] = static_cast<uchar>(x % 2 == 0 ? in[x / 2] >> 4 : in[x / 2] & 0x0F);
            }
            return image;
        }
        case 1: {
            QImage image(w, h, QImage::Format_Mono);
            if (image.isNull()) return image;
            image.setColorTable(qt_table(d.colours, 2));
            // Format_Mono keeps the leftmost pixel in the highest bit, so whole bytes can be
            // copied. The count is rounded up: 10 pixels take 2 bytes.
            for (int y = 0; y < h; ++y)
                std::memcpy(image.scanLine(y), packed_row(packed, stride, h, y),
                            static_cast<std::size_t>((w + 7) / 8));
            return image;
        }
        default: {
            // An all-zero bitmap of a depth the transfer does not convert.
            QImage image(w, h, QImage::Format_RGB32);
            if (!image.isNull()) image.fill(qRgb(0, 0, 0));
            return image;
        }
    }
}

}  // namespace

picture_box::picture_box(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::CrossCursor);
    // Without tracking, Qt reports moves only while a button is held.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent must cover the whole exposed part itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void picture_box::set_persistent_image(QImage image) {
    image_ = std::move(image);
    resize(zoomed_size());
    // A new image of the same size causes no resize, and so no repaint without this call.
    update();
}

QSize picture_box::zoomed_size() const {
    if (zoom_ == 1) return image_.size();
    // At least one pixel remains: a width of 3 at zoom 0.1 rounds to 0 and becomes 1.
    return QSize(std::max(1, static_cast<int>(std::lround(image_.width() * zoom_))),
                 std::max(1, static_cast<int>(std::lround(image_.height() * zoom_))));
}

void picture_box::set_zoom(double zoom) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(zoom > 0)) return;
    zoom_ = zoom;
    resize(zoomed_size());
    update();
}

void picture_box::fill_block(const QRect& block, QRgb colour) {
    const QRect area = block & image_.rect();
    // The fill writes one index byte per pixel, which only fits the 8-bit format; the block counts
    // in picture pixels and may reach past the edge.
    if (area.isEmpty() || image_.format() != QImage::Format_Indexed8) return;
    const uchar index = static_cast<uchar>(nearest_entry(image_.colorTable(), colour));
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(image_.scanLine(y) + area.left(), area.width(), index);
    // bottomRight is the last pixel inside, hence the step of one. At zoom 4 the single pixel (2,
    // 2) covers 8 to 12 in the widget; at fractional zooms the area is rounded outward.
    update(QRectF(control_at(area.topLeft()), control_at(area.bottomRight() + QPoint(1, 1)))
               .toAlignedRect());
}

void picture_box::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().window());
    if (zoom_ == 1) {
        const QRect drawn = exposed & image_.rect();
        // Only the exposed part is converted for the screen.
        if (!drawn.isEmpty()) painter.drawImage(drawn, image_, drawn);
        return;
    }
    // The picture pixels the exposed part shows, each drawn as a square of
    // the zoom's side: no smoothing, a cell keeps its one colour.
    const QRect source =
        QRectF(picture_at(exposed.topLeft()), picture_at(exposed.bottomRight() + QPoint(1, 1)))
            .toAlignedRect() &
        image_.rect();
    if (source.isEmpty()) return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The target is that of whole picture pixels, even where the exposed part cuts through one, so
    // cell edges fall in the same place whichever part is repainted.
    painter.drawImage(
        QRectF(control_at(source.topLeft()), control_at(source.bottomRight() + QPoint(1, 1))),
        image_, source);
}

namespace {
int buttons_of(const QMouseEvent& event) {
    // The bits add up: left and right held together give 3. On a press the button just pressed is
    // included.
    int buttons = 0;
    if (event.buttons() & Qt::LeftButton) buttons |= 1;
    if (event.buttons() & Qt::RightButton) buttons |= 2;
    if (event.buttons() & Qt::MiddleButton) buttons |= 4;
    return buttons;
}
}  // namespace

void picture_box::mouseMoveEvent(QMouseEvent* event) {
    emit pointer_moved(picture_at(event->position()), buttons_of(*event));
}

void picture_box::mousePressEvent(QMouseEvent* event) {
    emit pointer_pressed(picture_at(event->position()), buttons_of(*event));
}

dib_status set_dib_pixels(picture_box& picture, const bitmap_description& description,
                          const pixel_array& pixels) {
    const int w = description.width;
    const int h = description.height;
    // Each failure returns before the picture is touched, so the previous image stays on screen.
    // An empty result means success.
    if (w <= 0 || h <= 0) return drawing_error;
    const std::vector<std::uint8_t> packed = pack_pixels(pixels, w, h, description.bits_per_pixel);
    if (packed.empty()) return drawing_error;
    QImage drawn = image_of(packed, description);
    if (drawn.isNull()) return drawing_error;
    // One-bit and fallback images are converted because fill_block works on 8-bit indexed images
    // alone.
    if (drawn.format() != QImage::Format_Indexed8) {
        drawn = drawn.convertToFormat(QImage::Format_Indexed8);
        if (drawn.isNull()) return drawing_error;
    }
    picture.set_persistent_image(std::move(drawn));
    return std::nullopt;
}

dib_status get_dib_pixels_with_palette(const picture_box& picture, bitmap_description& description,
                                       pixel_array& pixels, int bits_per_pixel) {
    if (!is_transfer_depth(bits_per_pixel)) return bad_depth_error;
    const QImage& shown = picture.persistent_image();
    if (shown.isNull()) return image_copy_error;

    const QList<QRgb> table = read_table(bits_per_pixel);
    QImage indices = shown;
    // When the image already uses exactly this table, its bytes are the wanted indices. Otherwise
    // each colour goes to a close entry, and ThresholdDither keeps Qt from scattering dots over
    // even areas.
    if (shown.format() != QImage::Format_Indexed8 || shown.colorTable() != table)
        indices = shown.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    if (indices.isNull()) return no_bitmap_error;

    const int w = indices.width();
    const int h = indices.height();
    pixel_array read;
    if (!read.try_allocate(w, h)) return no_bitmap_error;
    for (int y = 0; y < h; ++y)
        std::memcpy(read.row(y), indices.constScanLine(y), static_cast<std::size_t>(w));

    // The errors above leave the caller's description as it was; from here on it is replaced, even
    // if packing fails. Colours beyond the table's size keep their initial value.
    description = bitmap_description{};
    description.width = w;
    description.height = h;
    description.bits_per_pixel = static_cast<std::uint16_t>(bits_per_pixel);
    for (int i = 0; i < table.size(); ++i) description.colours[i] = quad_of(table[i]);

    // The rows go through the packed form of the requested depth, as the
    // screen hands them over, and are unpacked from it.
    const std::vector<std::uint8_t> packed = pack_pixels(read, w, h, bits_per_pixel);
    if (packed.empty()) return row_reading_error;
    return unpack_pixels(packed, w, h, bits_per_pixel, pixels);
}

}  // namespace velmora
