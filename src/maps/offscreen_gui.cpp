/*
 * Gives the process a QGuiApplication, which Qt needs for fonts and text, for as long as the
 * object lives, unless an application already exists.
 */
#include "maps/offscreen_gui.h"

#include <cstdio>

namespace velmora {

namespace {

void drop_notices(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

offscreen_gui::offscreen_gui() {
    if (QCoreApplication::instance() != nullptr) return;
    previous_ = qInstallMessageHandler(drop_notices);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

offscreen_gui::~offscreen_gui() {
    if (!app_) return;
    // Goes before the old handler returns, so that messages from its shutdown are still filtered.
    app_.reset();
    qInstallMessageHandler(previous_);
}

}  // namespace velmora
