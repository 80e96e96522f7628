// The main window as a desktop window: title, width, Tab, drops and the
// look of a running command.
#include <QAction>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "gui/frm_main.h"
#include "gui/main_window_layout.h"
#include "gui/path_label.h"
#include "gui/twips.h"
#include "gui_test_support.h"
#include "platform/scripted_platform.h"
#include "support/temp_dir.h"

using namespace velmora;

// Each slot builds its own window, so none depends on what another left. Most hand frmmain a
// scripted_platform, whose queued answers stand in for dialogs; the slots about progress and
// message boxes leave it out, because they look at the real widgets the window's own platform puts
// up.
class main_window_desktop_test : public QObject {
    Q_OBJECT

  private slots:
    void title_names_the_project_and_its_changes();
    void tab_lands_on_the_checked_output_type();
    void dropped_files_go_to_the_field_under_them();
    void extra_width_goes_to_the_path_fields();
    void fields_are_greyed_while_a_command_runs();
    void no_progress_stays_after_a_command();
    void boxes_come_over_the_window_in_use();
    void picked_output_is_checked_and_saved_relative_to_the_project();
    void tools_propose_their_role_and_never_write_over_the_project();
};

namespace {

// Opened in place by the slots that write nothing; those that save or try to overwrite work on
// copies in a temp_dir.
const std::string example_project = std::string(VELMORA_SOURCE_DIR) + "/examples/alpine/alpine.prc";

// at_client counts from the central widget's corner, as the layout's places do, while the window
// expects a position in its own coordinates, below menu and toolbar; hence the mapping.
void drop(frmmain& window, const QString& path, QPoint at_client) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = window.centralWidget()->mapTo(&window, at_client);
    // The event keeps a pointer to data without owning it, so data has to live until event()
    // returns. The cast below is needed because QWidget declares event() protected; the call is
    // virtual and still ends in the window's handler.
    QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window, as the drag manager hands a drop to its target.
    static_cast<QObject&>(window).event(&event);
}

// Worked out from the layout table, not from the widget, so the window need not be shown first.
QPoint middle_of(const char* control) {
    return to_pixels(place_of(control), logical_dpi(nullptr)).center();
}

}  // namespace

void main_window_desktop_test::title_names_the_project_and_its_changes() {
    scripted_platform ui;
    frmmain window(&ui);
    QCOMPARE(window.windowTitle(), QStringLiteral("VELMORA"));
    window.open_project_file(example_project);
    // Qt keeps the "[*]" mark in windowTitle() and draws it as an asterisk only while the window
    // is marked modified. The text itself therefore stays the same, and the change has to be read
    // from isWindowModified().
    QCOMPARE(window.windowTitle(), QStringLiteral("alpine.prc[*] \u2014 VELMORA"));
    QVERIFY(!window.isWindowModified());
    auto* slope = named<QLineEdit>(window, "Cone_slope");
    // The mark follows a comparison with the saved text and is no latch: one more digit sets it,
    // and deleting that digit clears it again.
    QTest::keyClicks(slope, "5");
    QVERIFY(window.isWindowModified());
    QTest::keyClick(slope, Qt::Key_Backspace);
    QVERIFY(!window.isWindowModified());  // back to the saved text
}

void main_window_desktop_test::tab_lands_on_the_checked_output_type() {
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(example_project);  // velocity as output
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus moves only in an active window; without this wait focusWidget() could be null.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QRadioButton* velocity = option(window, "option_results", 3);
    QVERIFY(velocity->isChecked());
    // The check box is the starting point for both Tab presses, so the only difference between
    // them is which option is checked.
    named<QWidget>(window, "all_value")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The cast gives both sides of QCOMPARE the same type, which its template asks for.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(velocity));
    // Space on it keeps the choice; an arrow moves it, and Tab follows it.
    QTest::keyClick(velocity, Qt::Key_Space);
    QVERIFY(velocity->isChecked());
    QRadioButton* energies = option(window, "option_results", 2);
    // Down leads from index 3 to index 2, so the indices do not give the order of the arrows.
    QTest::keyClick(velocity, Qt::Key_Down);
    QVERIFY(energies->isChecked());
    named<QWidget>(window, "all_value")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(energies));
}

void main_window_desktop_test::dropped_files_go_to_the_field_under_them() {
    temp_dir dir;
    const std::string grid = dir.write("other.asc", "ncols 1\n");
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(example_project);
    // A reference, so the checks below read the values as they stand after each drop; dem on the
    // next line is a copy and keeps the example's own path.
    const program_state& state = window.state();
    const std::string dem = state.parameters.dem_file_name;

    drop(window, QString::fromStdString(grid), middle_of("Name_source_file"));
    QCOMPARE(state.parameters.source_file_name, grid);
    QCOMPARE(named<QLabel>(window, "Name_source_file")->text().toStdString(), grid);
    QCOMPARE(state.parameters.dem_file_name, dem);
    QVERIFY(window.isWindowModified());

    // The output field takes the dropped path although a file of that name exists.
    drop(window, QString::fromStdString(grid), middle_of("Name_output_file"));
    QCOMPARE(state.parameters.output_file_name, grid);
    // On the comment or the options a grid is no field's file.
    const std::string output = state.parameters.output_file_name;
    // x.asc differs from the present output, other.asc, so a drop that was wrongly taken would
    // show.
    drop(window, QString::fromStdString(dir.file("x.asc")), middle_of("comment_txt"));
    QCOMPARE(state.parameters.output_file_name, output);
    drop(window, QString::fromStdString(grid), middle_of("name_mnt_file"));
    QCOMPARE(state.parameters.dem_file_name, grid);

    // A project file opens, wherever it falls, once the changes may go.
    ui.answer_question(question_answer::no);
    // The drops before this one left the project changed, so opening another one asks first. The
    // queued "no" gives the changes up, and the DEM returns to the path copied at the start.
    drop(window, QString::fromStdString(example_project), middle_of("comment_txt"));
    QCOMPARE(state.parameters.dem_file_name, dem);
    QVERIFY(!window.isWindowModified());
}

void main_window_desktop_test::extra_width_goes_to_the_path_fields() {
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(example_project);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const double dpi = logical_dpi(&window);
    auto* field = named<path_label>(window, "name_mnt_file");
    auto* button = named<QPushButton>(window, "button_mnt_file");
    // The label's text and its tool tip both hold the full path, however little of it is drawn.
    const QString dem = field->text();
    QVERIFY(dem.endsWith(QStringLiteral("/examples/alpine/dem.asc")));
    QCOMPARE(field->toolTip(), dem);

    // Laid out narrow, a long path is cut in its middle: the file's name stays.
    const QString deep = QStringLiteral("/data/") + QString(200, u'x') + QStringLiteral("/dem.asc");
    // 200 letters make the path too long for the field. What is drawn gets shorter, while text()
    // has to go on giving the whole path.
    field->set_path(deep);
    QVERIFY(field->shown_text().endsWith(QStringLiteral("/dem.asc")));
    QVERIFY(field->shown_text().startsWith(QStringLiteral("/data/")));
    QVERIFY(field->shown_text().size() < deep.size());
    QCOMPARE(field->text(), deep);

    // All 300 extra pixels go to the path field: it grows by 300, the button to its right moves by
    // 300, and the slope field below keeps its place.
    window.resize(window.width() + 300, window.height());
    // Retried, because the window system may deliver the new size only after resize() has
    // returned.
    QTRY_COMPARE(field->width(), to_pixels(place_of("name_mnt_file"), dpi).width() + 300);
    QCOMPARE(button->x(), to_pixels(place_of("button_mnt_file"), dpi).x() + 300);
    QCOMPARE(named<QWidget>(window, "Cone_slope")->geometry(),
             to_pixels(place_of("Cone_slope"), dpi));
    QCOMPARE(window.centralWidget()->height(), to_pixels(main_client_area, dpi).height());
    // Narrower than the layout it does not go.
    window.resize(100, window.height());
    // The request for 100 pixels is held at the width of the layout's client area.
    QTRY_VERIFY(window.centralWidget()->width() >= to_pixels(main_client_area, dpi).width());
}

void main_window_desktop_test::fields_are_greyed_while_a_command_runs() {
    scripted_platform ui;
    frmmain window(&ui);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* slope = named<QLineEdit>(window, "Cone_slope");
    slope->setFocus();
    // Noted inside the command and checked after it: a QVERIFY that fails in the lambda would
    // leave only the lambda, not the test.
    bool greyed = false, stop_live = false, run_greyed = false;
    window.run_command([&] {
        greyed = !slope->isEnabled();
        run_greyed = !named<QWidget>(window, "run_cone")->isEnabled();
        stop_live = named<QWidget>(window, "stop_run")->isEnabled();
    });
    QVERIFY(greyed);
    QVERIFY(run_greyed);
    QVERIFY(stop_live);
    // The window opens with "No limit angle", which keeps the angle field off. Ending a command
    // therefore has to restore each field's earlier state and not simply enable them all.
    QVERIFY(slope->isEnabled());
    // The options a project switches off stay off after the command.
    QVERIFY(!named<QWidget>(window, "angle")->isEnabled());
}

void main_window_desktop_test::picked_output_is_checked_and_saved_relative_to_the_project() {
    temp_dir dir;
    std::filesystem::create_directories(dir.path() / "output");
    // The project's grids are checked as it is saved.
    for (const char* grid : {"dem.asc", "sources.asc"})
        std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/examples/alpine/" + grid,
                                   dir.path() / grid);
    // Paths relative to the project, as a saved project holds them; opening turns them into full
    // paths, which the check on before shows.
    const std::string project =
        dir.write("copy.prc",
                  "DTM_filename:\tdem.asc\r\nSource_point_file_name:\tsources.asc\r\n"
                  "Output_file:\toutput/velocity.asc\r\nMethod:\t0\r\nAngle_option:\t0\r\n"
                  "Use_all_values:\t1\r\nCone_angle:\t33.0\r\n");
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(project);
    const std::string before = window.state().parameters.output_file_name;
    QCOMPARE(before, dir.file("output/velocity.asc"));
    auto* change = named<QPushButton>(window, "Button_output_file");

    // A typed folder that is not there is said at once; the output stays.
    ui.clear();
    // The folder's name is misspelt on purpose, so that it does not exist, while "output" was
    // created above.
    ui.answer_file(dir.file("outptu/velocity34.asc"));
    change->click();
    QCOMPARE(window.state().parameters.output_file_name, before);
    QCOMPARE(ui.messages().size(), size_t{1});
    QVERIFY(ui.messages()[0].text.find(dir.file("outptu")) != std::string::npos);

    // The file is new but its folder exists, which is enough for an output.
    ui.answer_file(dir.file("output/velocity34.asc"));
    change->click();
    QCOMPARE(window.state().parameters.output_file_name, dir.file("output/velocity34.asc"));
    ui.clear();
    named<QAction>(window, "mnuFileSave")->trigger();
    // Read as bytes so the CRLF line ends can be compared. In the state the output is a full path;
    // in the file it has to be relative to the project again, or the folder could not be moved.
    const std::string saved = read_bytes(project);
    QVERIFY2(saved.find("Output_file:\toutput/velocity34.asc\r\n") != std::string::npos,
             saved.c_str());
    QVERIFY2(saved.find("DTM_filename:\tdem.asc\r\n") != std::string::npos, saved.c_str());
}

void main_window_desktop_test::no_progress_stays_after_a_command() {
    frmmain window;  // its own gauge and status bar
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* gauge = named<QWidget>(window, "gauge1");
    // A command that ends without ending its progress (a refusal on the way).
    window.run_command([&] { window.ui().show_progress("Write Nb line: 599 / 600", 100, true); });
    // The command left the gauge at 100 with its text showing, so run_command itself has to take
    // the bar, the stop button and the panel's text away.
    QVERIFY(!gauge->isVisible());
    QVERIFY(!named<QWidget>(window, "stop_run")->isVisible());
    QCOMPARE(named<QLabel>(window, "Panel1")->text(), QString());
}

void main_window_desktop_test::boxes_come_over_the_window_in_use() {
    frmmain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Qt::Window makes this child a top-level window of its own, which can be the active one while
    // the main window stays behind it.
    auto* tool = new QWidget(&window, Qt::Window);
    tool->show();
    QApplication::setActiveWindow(tool);
    QVERIFY(QTest::qWaitForWindowActive(tool));
    QWidget* parent = nullptr;
    // Has to be set up before show_message, which does not return until the box is closed; the
    // Return key sent here closes it.
    when_modal_appears([&](QWidget* box) {
        QVERIFY(box != nullptr);
        parent = box->parentWidget();
        QTest::keyClick(box, Qt::Key_Return);
    });
    window.ui().show_message("Choose the file of the mapped events first", message_icon::critical,
                             "");
    QCOMPARE(parent, tool);
    // Deleting a child takes it off its parent's list, so the main window does not delete it
    // again.
    delete tool;
}

void main_window_desktop_test::tools_propose_their_role_and_never_write_over_the_project() {
    temp_dir dir;
    for (const char* file : {"alpine.prc", "dem.asc", "sources.asc"})
        std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/examples/alpine/" + file,
                                   dir.path() / file);
    std::filesystem::create_directories(dir.path() / "output");
    // Taken before any tool runs, to show at the end that the refusals left the DEM untouched.
    const std::string dem_bytes = read_bytes(dir.file("dem.asc"));
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(dir.file("alpine.prc"));

    // The reach-angle map proposes a new name beside the project, and refuses
    // the project's DEM, its sources and the project file as its output.
    for (const char* input : {"dem.asc", "sources.asc", "alpine.prc"}) {
        // Each turn answers the output dialog with one of the project's own files.
        ui.clear();
        ui.answer_file(dir.file(input));
        named<QAction>(window, "mnu_reach_angles")->trigger();
        std::vector<file_request> asked;
        for (const auto& e : ui.events())
            if (e.what == scripted_platform::event::kind::file_dialog) asked.push_back(e.request);
        // One dialog and one message: the refusal ends the tool and does not ask for another name.
        QCOMPARE(asked.size(), size_t{1});
        QCOMPARE(asked[0].proposed_name, dir.file("angles.asc"));
        QCOMPARE(ui.messages().size(), size_t{1});
        QVERIFY2(ui.messages()[0].text.find("is not written") != std::string::npos,
                 ui.messages()[0].text.c_str());
    }
    QCOMPARE(read_bytes(dir.file("dem.asc")), dem_bytes);

    // The bottom of cliff's dialogs start on the project's DEM and sources.
    ui.clear();
    named<QAction>(window, "mnu_bot_cliff")->trigger();  // the DEM's dialog cancelled
    // Guards the index on the next line, which would be invalid with no event recorded.
    QVERIFY(!ui.events().empty());
    QCOMPARE(ui.events()[0].request.proposed_name, dir.file("dem.asc"));
}

QTEST_MAIN(main_window_desktop_test)
#include "main_window_desktop_test.moc"
