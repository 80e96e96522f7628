#pragma once
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include "viewers/bitmap_description.h"
#include "viewers/dib_error.h"
#include "viewers/pixel_array.h"

namespace velmora {

// The viewers' picture control: it keeps the drawn picture as its persistent
// image (palette indices, Format_Indexed8), sizes itself to it times its
// zoom, paints it so enlarged or reduced, shows a cross-hair pointer and
// reports every pointer move in picture pixels with the buttons held
// (1 left, 2 right, 4 middle). The persistent image itself is never scaled:
// saving reads it back as it was drawn.
class picture_box : public QWidget {
    Q_OBJECT
  public:
    explicit picture_box(QWidget* parent = nullptr);

    const QImage& persistent_image() const { return image_; }
    // Makes image the persistent picture and sizes the control to it.
    void set_persistent_image(QImage image);
    // Fills a rectangle of the persistent image (clipped to it) with the
    // palette entry of colour, the nearest one when the table lacks it.
    void fill_block(const QRect& block, QRgb colour);
    // Screen pixels a picture pixel (1 at the start); the control takes the
    // picture's size times it.
    double zoom() const { return zoom_; }
    void set_zoom(double zoom);
    // A position on the control in picture pixels, and back.
    QPointF picture_at(QPointF control) const { return control / zoom_; }
    QPointF control_at(QPointF picture) const { return picture * zoom_; }

  signals:
    void pointer_moved(QPointF position, int buttons);
    // A button went down; buttons are those held with it.
    void pointer_pressed(QPointF position, int buttons);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QSize zoomed_size() const;

    QImage image_;
    double zoom_ = 1;
};

// Draws a pixel array (top-down, one element a pixel) into the control at its
// natural size and makes it the persistent picture. The description gives the
// size, the depth and the colour table; 1, 4 and 8 bits are converted, any
// other depth draws an all-zero bitmap. Fails with the drawing error when the
// bitmap cannot be made.
dib_status set_dib_pixels(picture_box& picture, const bitmap_description& description,
                          const pixel_array& pixels);

// Reads the control's persistent image back as a top-down array of palette
// indices at 1, 4 or 8 bits per pixel, rows as wide as their packed form
// holds (unpacked_width). At 8 bits the table is the viewer palette, so white
// reads back as 255; at 4 bits the 16 standard colours; at 1 bit black and
// white.
dib_status get_dib_pixels_with_palette(const picture_box& picture, bitmap_description& description,
                                       pixel_array& pixels, int bits_per_pixel);

}  // namespace velmora
