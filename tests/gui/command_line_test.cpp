/*
 * Checks that a program started with a project file on its command line ends up with that project
 * open. The parser is tested by itself with argument lists, and the main window is tested
 * separately by handing a path straight to open_project_file, so no case runs the two together. A
 * scripted platform takes the place of real dialogs and records messages and events for the checks
 * to read.
 */
#include "gui/command_line.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "gui/frm_main.h"
#include "gui_test_support.h"
#include "platform/scripted_platform.h"
#include "support/temp_dir.h"

using namespace velmora;

class command_line_test : public QObject {
    Q_OBJECT

  private slots:
    void the_line_gives_one_absolute_project_or_an_error();
    void a_project_named_on_the_line_opens_in_the_window();
    void a_missing_project_is_named_in_the_message_and_the_window_stays_empty();
};

void command_line_test::the_line_gives_one_absolute_project_or_an_error() {
    const QString here = QDir::currentPath();
    struct line_case {
        QStringList arguments;
        QString project;
        bool error;
    };
    // The first argument is the program's own name, so a list holding nothing else yields neither
    // project nor error. After "--" a leading dash belongs to a file name: "-odd.prc" becomes the
    // current directory plus "/-odd.prc".
    const line_case cases[] = {
        {{"velmora"}, QString(), false},
        {{"velmora", "slope.prc"}, here + "/slope.prc", false},
        {{"velmora", "/data/slope.prc"}, "/data/slope.prc", false},
        {{"velmora", "--", "-odd.prc"}, here + "/-odd.prc", false},
        {{"velmora", "a.prc", "b.prc"}, QString(), true},
        {{"velmora", "--unknown"}, QString(), true},
    };
    for (const line_case& c : cases) {
        const command_line line = parse_command_line(c.arguments);
        QCOMPARE(line.project, c.project);
        // Only the presence of an error is compared, so its wording can change freely.
        QCOMPARE(!line.error.isEmpty(), c.error);
    }
}

void command_line_test::a_project_named_on_the_line_opens_in_the_window() {
    const std::string project = std::string(VELMORA_SOURCE_DIR) + "/examples/alpine/alpine.prc";
    scripted_platform ui;
    frmmain window(&ui);
    window.show();
    window.open_project_file(project);
    QVERIFY(ui.message_texts().empty());
    for (const auto& e : ui.events())  // no dialog was put up
        QVERIFY(e.what != scripted_platform::event::kind::file_dialog);
    QVERIFY(named<QLineEdit>(window, "comment_txt")->text().startsWith("Synthetic alpine valley"));
    QCOMPARE(named<QLineEdit>(window, "Cone_slope")->text(), QStringLiteral("33.0"));
    QCOMPARE(window.state().parameters.project_file_name, project);
}

void command_line_test::a_missing_project_is_named_in_the_message_and_the_window_stays_empty() {
    temp_dir dir;
    const std::string missing = dir.file("gone.prc");
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(missing);
    QCOMPARE(ui.message_texts(), std::vector<std::string>{"No such file or directory: " + missing});
    QCOMPARE(named<QLineEdit>(window, "Cone_slope")->text(), QString());
    // A failed open must not create the file it was asked for.
    QVERIFY(!std::filesystem::exists(missing));
}

QTEST_MAIN(command_line_test)
#include "command_line_test.moc"
