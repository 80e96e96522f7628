/*
 * Drives the project entries of the menu and toolbar (new, open, save, save as, close, quit) and
 * checks the window's contents, the written file and the questions asked about unsaved changes.
 * Each test queues answers on a scripted_platform, performs the action, and then examines the
 * messages, questions and events that the platform recorded. Answers must be queued before the
 * action that needs them, in the order in which the dialogs appear. fill_window supplies the
 * common starting point, a complete project that has not been saved yet.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "commands/unsaved_project.h"
#include "gui/frm_main.h"
#include "gui_test_support.h"
#include "platform/scripted_platform.h"
#include "support/temp_dir.h"

using namespace velmora;

class project_menu_test : public QObject {
    Q_OBJECT

  private slots:
    void save_and_open_round_trip_through_toolbar_and_menu();
    void toolbar_new_empties_the_window_but_keeps_the_project_file();
    void save_refused_by_validation_writes_nothing();
    void open_of_a_faulty_file_leaves_the_window_empty();
    void dropping_a_changed_project_asks_first();
    void closing_the_window_asks_about_a_changed_project();
    void an_unchanged_project_is_dropped_without_asking();
};

namespace {

// dir comes first because the other initializers use it. The inputs are written to disk, but
// output and project are just paths: a test can tell from the existence of project whether a save
// took place.
struct project_files {
    temp_dir dir;
    std::string dem = dir.write("dem.asc", "ncols 1\n");
    std::string source = dir.write("source.asc", "ncols 1\n");
    std::string output = dir.file("velocity.asc");
    std::string project = dir.file("slope.prc");
};

// Sends real key events, so the window reacts as it does to a user. The box is cleared first, or
// the new text would be added to the old. A disabled box ignores key events and would stay empty.
void type_into(frmmain& window, const char* box, const char* text) {
    QLineEdit* edit = named<QLineEdit>(window, box);
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

void click_tool(frmmain& window, const char* key) {
    QTest::mouseClick(named<QToolButton>(window, key), Qt::LeftButton);
}

// A velocity project with one direction, typed into the window as a user would.
void fill_window(frmmain& window, scripted_platform& ui, const project_files& files) {
    // Each file dialog opens during its click and takes the answer queued just before it.
    ui.answer_file(files.dem);
    named<QAbstractButton>(window, "button_mnt_file")->click();
    ui.answer_file(files.source);
    named<QAbstractButton>(window, "button_source_file")->click();
    ui.answer_file(files.output);
    named<QAbstractButton>(window, "Button_output_file")->click();
    type_into(window, "comment_txt", "Slope above the road");
    type_into(window, "Cone_slope", "33");
    // The option has to be chosen before speed_factor is typed: that box is disabled in an emptied
    // window, and keys sent to it would be lost.
    QTest::mouseClick(option(window, "option_results", 3), Qt::LeftButton);
    type_into(window, "speed_factor", "1.25");
    QTest::mouseClick(option(window, "mean_max", 1), Qt::LeftButton);
    QTest::mouseClick(option(window, "opt_angle", 1), Qt::LeftButton);
    type_into(window, "angle", "180");
    type_into(window, "Tolerance", "22.5");
}

QString text_of(frmmain& window, const char* box) { return named<QLineEdit>(window, box)->text(); }

}  // namespace

void project_menu_test::save_and_open_round_trip_through_toolbar_and_menu() {
    project_files files;
    scripted_platform ui;
    frmmain window(&ui);
    window.show();
    fill_window(window, ui, files);
    // Forgets the three file dialogs of fill_window, so that the event count below covers the save
    // alone.
    ui.clear();

    ui.answer_file(files.project);
    click_tool(window, "Save");
    QVERIFY(ui.messages().empty());
    QCOMPARE(ui.events().size(), size_t{1});
    QCOMPARE(ui.events()[0].request.title, std::string("Save project file"));
    // Kept as bytes, line ends included, to compare the later saves with. The typed 33 is written
    // as 33.0.
    const std::string saved = read_bytes(files.project);
    QVERIFY(saved.find("Cone_angle:\t33.0\r\n") != std::string::npos);
    QVERIFY(saved.find("Method:\t3\r\n") != std::string::npos);

    // The project was just saved, so closing asks nothing and empties the window. The reopening
    // below then can't pass on values left over from the typing.
    named<QAction>(window, "mnuFileClose")->trigger();
    QCOMPARE(text_of(window, "Cone_slope"), QString());
    QVERIFY(option(window, "option_results", 0)->isChecked());

    ui.clear();
    ui.answer_file(files.project);
    click_tool(window, "Open");
    QVERIFY(ui.messages().empty());
    QCOMPARE(named<QLabel>(window, "name_mnt_file")->text(), QString::fromStdString(files.dem));
    QCOMPARE(named<QLabel>(window, "Name_source_file")->text(),
             QString::fromStdString(files.source));
    QCOMPARE(named<QLabel>(window, "Name_output_file")->text(),
             QString::fromStdString(files.output));
    QCOMPARE(text_of(window, "comment_txt"), QStringLiteral("Slope above the road"));
    // Numbers come back in the form the file holds, so the typed 33 reads 33.0 and 180 reads
    // 180.0, while 22.5 and 1.25 look the same as before.
    QCOMPARE(text_of(window, "Cone_slope"), QStringLiteral("33.0"));
    QCOMPARE(text_of(window, "speed_factor"), QStringLiteral("1.25"));
    QCOMPARE(text_of(window, "angle"), QStringLiteral("180.0"));
    QCOMPARE(text_of(window, "Tolerance"), QStringLiteral("22.5"));
    QVERIFY(option(window, "option_results", 3)->isChecked());
    QVERIFY(option(window, "opt_angle", 1)->isChecked());
    QVERIFY(option(window, "mean_max", 1)->isChecked());
    // Opening must restore which boxes are enabled as well as their contents: opt_angle 1 enables
    // the angle, and option_results 3 leaves Factor_ernergies disabled.
    QVERIFY(named<QWidget>(window, "angle")->isEnabled());
    QVERIFY(!named<QWidget>(window, "Factor_ernergies")->isEnabled());

    // Saving the reopened project writes the same file without asking.
    std::filesystem::remove(files.project);
    // With the old file removed, the bytes read below can only come from this save. Clearing the
    // events makes a count of zero mean that no dialog was opened.
    ui.clear();
    named<QAction>(window, "mnuFileSave")->trigger();
    QCOMPARE(ui.events().size(), size_t{0});
    QCOMPARE(read_bytes(files.project), saved);

    // Save As asks again, under the same title.
    const std::string copy = files.dir.file("copy.prc");
    ui.answer_file(copy);
    named<QAction>(window, "mnuFileSaveAs")->trigger();
    QCOMPARE(read_bytes(copy), saved);
    // Save As also makes the copy the current project file.
    QCOMPARE(window.state().parameters.project_file_name, copy);
}

void project_menu_test::toolbar_new_empties_the_window_but_keeps_the_project_file() {
    project_files files;
    scripted_platform ui;
    frmmain window(&ui);
    window.show();
    fill_window(window, ui, files);
    // Saving first gives the window a project file name to keep, and leaves no unsaved change that
    // New would have to ask about.
    ui.answer_file(files.project);
    named<QAction>(window, "mnuFileSave")->trigger();

    click_tool(window, "New");
    for (const char* box : {"comment_txt", "Cone_slope", "speed_factor", "angle", "Tolerance"})
        QCOMPARE(text_of(window, box), QString());
    QCOMPARE(named<QLabel>(window, "name_mnt_file")->text(), QString());
    QVERIFY(option(window, "opt_angle", 0)->isChecked());
    QVERIFY(!named<QWidget>(window, "speed_factor")->isEnabled());
    // The path survives although all typed fields are gone, and the method falls back to -1, not
    // to one of the options 0 to 3.
    QCOMPARE(window.state().parameters.project_file_name, files.project);
    QCOMPARE(window.state().parameters.method, -1);
}

void project_menu_test::save_refused_by_validation_writes_nothing() {
    project_files files;
    scripted_platform ui;
    frmmain window(&ui);
    fill_window(window, ui, files);
    // Both limits are excluded from the valid range, so 90 itself is the smallest value that is
    // refused at the upper end.
    type_into(window, "Cone_slope", "90");
    ui.clear();
    ui.answer_file(files.project);
    named<QAction>(window, "mnuFileSave")->trigger();
    QVERIFY(!std::filesystem::exists(files.project));
    QCOMPARE(ui.messages().size(), size_t{1});
    QCOMPARE(ui.messages()[0].title, std::string("Error"));
    QCOMPARE(ui.messages()[0].text, std::string("\rCone slope negative aut of range (>0-<90)!"));
    // The queued path is still unused, which proves that validation stopped the save before its
    // dialog opened.
    QVERIFY(!ui.script_used_up());
}

void project_menu_test::open_of_a_faulty_file_leaves_the_window_empty() {
    project_files files;
    // The comment line is valid and stands before the method, which is outside 0 to 3. Reading
    // thus fails halfway, and the test can see whether the part already read reaches the window.
    const std::string faulty =
        files.dir.write("faulty.prc", "Comment:\tkept\r\nMethod:\t4\r\nCone_angle:\t30\r\n");
    scripted_platform ui;
    frmmain window(&ui);
    fill_window(window, ui, files);
    ui.clear();
    // The typed project is unsaved, so Open asks about it before it shows its file dialog. No
    // drops the project, and the path is the second answer.
    ui.answer_question(question_answer::no);
    ui.answer_file(faulty);
    named<QAction>(window, "mnuFileOpen")->trigger();
    QCOMPARE(
        ui.message_texts(),
        std::vector<std::string>{"Method option must be set in the range 0-3!" + faulty + "\n"});
    QCOMPARE(ui.messages()[0].title, std::string("Erreur de lecture"));
    // Neither the old comment nor "kept" from the faulty file may be left.
    QCOMPARE(text_of(window, "comment_txt"), QString());
    QCOMPARE(text_of(window, "Cone_slope"), QString());
}

void project_menu_test::dropping_a_changed_project_asks_first() {
    // One row gives a menu entry, the user's answers and the expected outcome.
    struct answer_case {
        const char* entry;
        question_answer answer;
        bool save_chosen;   // Yes: the save dialog is answered (else cancelled)
        bool project_kept;  // the typed comment is still in the window
        bool written;       // the project file was written
    };
    // The project is dropped after No, or after Yes with a completed save. Cancel keeps it, and so
    // does Yes when the save dialog is then cancelled, as in the fourth row. Quitting never
    // empties the window, so its last row expects the file written and the comment still there.
    const answer_case cases[] = {
        {"mnuFileNew", question_answer::cancel, false, true, false},
        {"mnuFileNew", question_answer::no, false, false, false},
        {"mnuFileNew", question_answer::yes, true, false, true},
        {"mnuFileNew", question_answer::yes, false, true, false},
        {"mnuFileClose", question_answer::cancel, false, true, false},
        {"mnuFileClose", question_answer::no, false, false, false},
        {"mnuFileClose", question_answer::yes, true, false, true},
        {"mnuFileOpen", question_answer::cancel, false, true, false},
        {"mnuFileOpen", question_answer::no, false, false, false},
        {"mnuFileOpen", question_answer::yes, true, false, true},
        {"menu_quit", question_answer::cancel, false, true, false},
        {"menu_quit", question_answer::yes, false, true, false},
        {"menu_quit", question_answer::yes, true, true, true},
    };
    // Every row gets a fresh folder, platform and window, so a file written by one can't satisfy
    // the check of the next. The label names the row in a failure message, since all rows share
    // the same lines of code.
    for (const answer_case& c : cases) {
        const QByteArray label = QByteArray(c.entry) + " answer " +
                                 QByteArray::number(static_cast<int>(c.answer)) +
                                 (c.save_chosen ? " saved" : "");
        project_files files;
        scripted_platform ui;
        frmmain window(&ui);
        fill_window(window, ui, files);
        ui.clear();
        ui.answer_question(c.answer);
        // Without a queued path the save dialog counts as cancelled.
        if (c.answer == question_answer::yes && c.save_chosen) ui.answer_file(files.project);
        // Open's own dialog, after the question, is cancelled: the window is emptied.
        named<QAction>(window, c.entry)->trigger();
        // Comparing the whole list also proves that the question is asked exactly once.
        QVERIFY2(ui.question_texts() == std::vector<std::string>{unsaved_project_question},
                 label.constData());
        QVERIFY2(ui.messages().empty(), label.constData());
        // The typed comment stands for the whole project: still there means kept, empty means
        // dropped.
        QVERIFY2((text_of(window, "comment_txt") == QStringLiteral("Slope above the road")) ==
                     c.project_kept,
                 label.constData());
        QVERIFY2(std::filesystem::exists(files.project) == c.written, label.constData());
        // The file must hold the project as it was before the window was emptied, so the save has
        // to come before the drop.
        if (c.written)
            QVERIFY2(read_bytes(files.project).find("Comment:\tSlope above the road\r\n") !=
                         std::string::npos,
                     label.constData());
    }
}

// Covers the path through the window's close event, where refusing means that the window stays
// open.
void project_menu_test::closing_the_window_asks_about_a_changed_project() {
    struct close_case {
        question_answer answer;
        bool save_chosen;  // Yes: the save dialog is answered (else cancelled)
        bool closed;
        bool written;
    };
    const close_case cases[] = {
        {question_answer::cancel, false, false, false},
        {question_answer::no, false, true, false},
        {question_answer::yes, true, true, true},
        {question_answer::yes, false, false, false},
    };
    // The window is shown here, as visibility is part of what is checked.
    for (const close_case& c : cases) {
        const QByteArray label = "answer " + QByteArray::number(static_cast<int>(c.answer)) +
                                 (c.save_chosen ? " saved" : "");
        project_files files;
        scripted_platform ui;
        frmmain window(&ui);
        window.show();
        fill_window(window, ui, files);
        ui.clear();
        ui.answer_question(c.answer);
        if (c.answer == question_answer::yes && c.save_chosen) ui.answer_file(files.project);
        // As the title bar's close button does.
        QVERIFY2(window.close() == c.closed, label.constData());
        QVERIFY2(window.isVisible() != c.closed, label.constData());
        QVERIFY2(ui.question_texts() == std::vector<std::string>{unsaved_project_question},
                 label.constData());
        QVERIFY2(std::filesystem::exists(files.project) == c.written, label.constData());
        // The project is still unsaved after a refused close, so another No is queued for the
        // second attempt, which has to succeed.
        if (!c.closed) {
            // Left open, it closes without asking once the project is dropped.
            ui.answer_question(question_answer::no);
            QVERIFY2(window.close(), label.constData());
        }
    }
}

void project_menu_test::an_unchanged_project_is_dropped_without_asking() {
    project_files files;
    scripted_platform ui;
    frmmain window(&ui);
    window.show();
    // A fresh window, a saved project, a reopened one and an emptied one have
    // nothing to lose.
    click_tool(window, "New");
    fill_window(window, ui, files);
    ui.answer_file(files.project);
    named<QAction>(window, "mnuFileSave")->trigger();
    ui.answer_file(files.project);
    named<QAction>(window, "mnuFileOpen")->trigger();
    // Shows that the file was really opened: the typed text was 33, the reopened one is 33.0.
    QCOMPARE(text_of(window, "Cone_slope"), QStringLiteral("33.0"));
    named<QAction>(window, "mnuFileClose")->trigger();
    named<QAction>(window, "mnuFileNew")->trigger();
    QVERIFY(ui.question_texts().empty());

    // A change after the reopening is asked about; typing it back is no change.
    window.open_project_file(files.project);
    type_into(window, "Cone_slope", "34");
    // The question has no answer queued and the project stays, as the 34 below confirms.
    named<QAction>(window, "mnuFileClose")->trigger();
    QCOMPARE(ui.question_texts().size(), std::size_t{1});
    QCOMPARE(text_of(window, "Cone_slope"), QStringLiteral("34"));
    // Typed exactly as the reopened window showed it, 33.0 and not 33, so that the contents are
    // the same as after opening.
    type_into(window, "Cone_slope", "33.0");
    named<QAction>(window, "mnuFileClose")->trigger();
    // The count covers both closes, so still 1 means that the second one did not ask.
    QCOMPARE(ui.question_texts().size(), std::size_t{1});
    QCOMPARE(text_of(window, "Cone_slope"), QString());
    QVERIFY(ui.script_used_up());
}

QTEST_MAIN(project_menu_test)
#include "project_menu_test.moc"
