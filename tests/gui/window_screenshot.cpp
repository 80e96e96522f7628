// Saves pictures of the program's windows as a user sees them, for the
// documentation: window_screenshot OUTPUT_FOLDER [PROJECT.prc]
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QPixmap>

#include "gui/frm_about.h"
#include "gui/frm_main.h"
#include "gui/frm_splash.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2) return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    velmora::frmSplash splash;
    splash.show();
    QApplication::processEvents();
    splash.grab().save(folder.filePath(QStringLiteral("splash.png")));
    splash.close();

    velmora::frmmain window;
    window.show();
    QApplication::processEvents();
    window.grab().save(folder.filePath(QStringLiteral("main-window.png")));

    velmora::frmAbout about(&window);
    about.show();
    QApplication::processEvents();
    about.grab().save(folder.filePath(QStringLiteral("about.png")));
    return 0;
}
