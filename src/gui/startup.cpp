/*
 * Brings the program up in a fixed order, splash first, then main window, then project, before the
 * event loop takes over.
 */
#include "startup.h"

#include <QApplication>
#include <QFile>
#include <chrono>
#include <thread>

#include "frm_main.h"
#include "frm_splash.h"
#include "pictures.h"

namespace velmora {

namespace {
constexpr auto splash_pause = std::chrono::seconds(1);
}  // namespace

int run_program(QApplication& application, const QString& project) {
    application.setApplicationName(QString::fromLatin1(application_title));
    application.setWindowIcon(application_icon());

    auto splash = std::make_unique<frmSplash>();
    splash->show();
    splash->repaint();
    // The event loop is not running yet, so pending paint events are handled here to get the
    // splash drawn; clicks and keys stay queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    frmmain window;
    // The splash stays as it is while the program waits.
    std::this_thread::sleep_for(splash_pause);
    splash->close();
    splash.reset();

    window.restore_window_place();
    window.show();
    if (!project.isEmpty())
        window.open_project_file(QFile::encodeName(project).toStdString());
    else
        window.offer_last_project();
    return application.exec();
}

}  // namespace velmora
