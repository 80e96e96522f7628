// Saves pictures of the program's windows as a user sees them, for the
// documentation: window_screenshot OUTPUT_FOLDER [PROJECT.prc]
// With a project file the main window shows that project, opened through
// its File menu.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "gui/frm_about.h"
#include "gui/frm_main.h"
#include "gui/frm_splash.h"
#include "platform/scripted_platform.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc < 2) return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    velmora::frmSplash splash;
    splash.show();
    QApplication::processEvents();
    splash.grab().save(folder.filePath(QStringLiteral("splash.png")));
    splash.close();

    velmora::scripted_platform answers;
    velmora::frmmain window(argc > 2 ? &answers : nullptr);
    window.show();
    if (argc > 2) {
        answers.answer_file(
            QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath().toStdString());
        window.findChild<QAction*>(QStringLiteral("mnuFileOpen"))->trigger();
        for (const auto& text : answers.message_texts()) qWarning("%s", text.c_str());
    }
    QApplication::processEvents();
    window.grab().save(folder.filePath(QStringLiteral("main-window.png")));

    velmora::frmAbout about(&window);
    about.show();
    QApplication::processEvents();
    about.grab().save(folder.filePath(QStringLiteral("about.png")));
    return 0;
}
