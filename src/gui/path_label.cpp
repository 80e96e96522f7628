/*
 * Replaces QLabel's painting: the frame is drawn first, then the text, cut afresh at each paint to
 * the width between the margins, so a resized field needs no stored state.
 */
#include "path_label.h"

#include <QPainter>
#include <QStyle>

namespace velmora {

path_label::path_label(QWidget* parent) : QLabel(parent) {}

void path_label::set_path(const QString& path) {
    setText(path);
    setToolTip(path);
}

QString path_label::shown_text() const {
    // With a margin of 4, contents 200 pixels wide leave 192 for the text.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width() - 2 * margin());
}

void path_label::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    QRect inside = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, inside, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown_text(), foregroundRole());
}

}  // namespace velmora
