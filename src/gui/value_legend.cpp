#include "gui/value_legend.h"

#include <QFontMetrics>
#include <QPainter>

#include "grids/number_text.h"
#include "viewers/picture_palette.h"

namespace velmora {

namespace {
constexpr int ramp_width = 96;
constexpr int gap = 6;
}  // namespace

value_legend::value_legend(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("value_legend"));
}

void value_legend::set_range(double low, double high) {
    // The grid holds single-precision values: their text, not the double's.
    low_ = QString::fromStdString(short_form(static_cast<float>(low)));
    high_ = QString::fromStdString(short_form(static_cast<float>(high)));
    // Never squeezed by the read-outs beside it: both limits stay whole.
    setMinimumSize(sizeHint());
    updateGeometry();
    update();
}

QSize value_legend::sizeHint() const {
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(low_) + ramp_width + fm.horizontalAdvance(high_) + 3 * gap,
                 fm.height());
}

void value_legend::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int low_width = fm.horizontalAdvance(low_);
    p.drawText(QRect(0, 0, low_width, height()), Qt::AlignVCenter, low_);
    // The ramp's entries 1 ... 253, the ones the picture uses from just
    // above the lowest value up to the highest.
    const colour_table ramp_colours = viewer_palette();
    const QRect ramp(low_width + gap, 2, ramp_width, std::max(1, height() - 4));
    for (int x = 0; x < ramp.width(); ++x) {
        const rgb_quad& entry = ramp_colours[1 + x * 252 / (ramp.width() - 1)];
        p.fillRect(QRect(ramp.left() + x, ramp.top(), 1, ramp.height()),
                   QColor(entry.red, entry.green, entry.blue));
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(ramp.adjusted(0, 0, -1, -1));
    p.drawText(QRect(ramp.right() + gap, 0, width() - ramp.right() - gap, height()),
               Qt::AlignVCenter, high_);
}

}  // namespace velmora
