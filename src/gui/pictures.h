#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace velmora {

// The program's own drawings (application icon, toolbar images, splash
// pictures), compiled into the program. Safe to call more than once.
void register_pictures();

QIcon application_icon();
// A drawing under the given resource path rendered at the given pixel size.
QPixmap picture(const QString& resource, QSize size);

}  // namespace velmora
