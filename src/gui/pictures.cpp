#include "pictures.h"

#include <QPainter>
#include <QSvgRenderer>

// Resources of a static library are registered by hand, outside any namespace.
static void register_velmora_resources() { Q_INIT_RESOURCE(velmora); }

namespace velmora {

void register_pictures() {
    static const bool registered = (register_velmora_resources(), true);
    (void)registered;
}

QIcon application_icon() {
    register_pictures();
    return QIcon(QStringLiteral(":/pictures/velmora"));
}

QPixmap picture(const QString& resource, QSize size) {
    register_pictures();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

}  // namespace velmora
