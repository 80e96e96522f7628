// The Run button and the cone envelope entry of the main window, driven as a
// user drives them: files picked with the "Change" buttons, fields typed,
// options clicked, the scripted platform answering the dialogs.
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "gui/frm_main.h"
#include "gui/release_dialog.h"
#include "gui_test_support.h"
#include "platform/scripted_platform.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

using namespace velmora;
using ui_event = scripted_platform::event;

class run_window_test : public QObject {
    Q_OBJECT

  private slots:
    void run_writes_the_output_of_the_picked_files();
    void refusals_reach_the_user_once_and_in_order_data();
    void refusals_reach_the_user_once_and_in_order();
    void envelope_from_the_menu_writes_the_chosen_file_only();
    void cancelled_envelope_writes_nothing_and_run_keeps_the_windows_type();
    void reach_angles_and_release_areas_from_the_tools_menu();
};

namespace {

// A source at each end of plane_dem's northern row: on the grid's edge, so
// they count only when all values of the source areas are used.
const std::string two_sources =
    esri(3, 4, "1 -9999 1\r\n-9999 -9999 -9999\r\n-9999 -9999 -9999\r\n-9999 -9999 -9999\r\n");
const std::string wider_source =
    esri(4, 4,
         "-9999 1 -9999 -9999\r\n-9999 -9999 -9999 -9999\r\n-9999 -9999 -9999 -9999\r\n"
         "-9999 -9999 -9999 -9999\r\n");

// A cone of 30 degrees sinks 5.77 m per 10 m, the ground 10 m per row: each
// source reaches itself and every cell south of it except the far corner of
// the row just below; neither reaches the other end of its own row. Rows
// from the north.
constexpr const char* count_as_esri =
    "ncols\t3\r\nnrows\t4\r\nxllcorner\t2600000.\r\nyllcorner\t1200000.\r\ncellsize\t10.\r\n"
    "NODATA_value \t-9999.\r\n"
    "1\t-9999 1\t\r\n1\t2\t1\t\r\n2\t2\t2\t\r\n2\t2\t2\t\r\n";

// The envelope: the higher of the two cone surfaces, from 0.0001 m above the
// sources down to 111.7 in the far middle, and the DEM's 130 between the
// sources. Rows from the south.
constexpr const char* envelope_as_surfer =
    "DSAA\r\n 3  4 \r\n 2600005  2600025 \r\n 1200005  1200035 \r\n-1  130.000106811523 \r\n"
    "112.7\t111.7\t112.7\t\r\n118.5\t117.1\t118.5\t\r\n124.2\t121.8\t124.2\t\r\n"
    "130.0\t130.0\t130.0\t\r\n";

constexpr const char* previous_result = "previous result";

void type_into(frmmain& window, const char* box, const char* text) {
    QLineEdit* edit = named<QLineEdit>(window, box);
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

void click(frmmain& window, const char* button) {
    QTest::mouseClick(named<QPushButton>(window, button), Qt::LeftButton);
}

// A project typed into the window: the three files picked through their
// "Change" buttons, a cone slope of 30, output type count, all values used.
struct run_project {
    temp_dir dir;
    std::string dem = dir.write("dem.asc", plane_dem);
    std::string source;
    std::string output = dir.write("out.asc", previous_result);
    scripted_platform ui;
    frmmain window{&ui};

    explicit run_project(const std::string& sources = two_sources)
        : source(dir.write("src.asc", sources)) {
        window.show();
        ui.answer_file(dem);
        click(window, "button_mnt_file");
        ui.answer_file(source);
        click(window, "button_source_file");
        ui.answer_file(output);
        click(window, "Button_output_file");
        type_into(window, "Cone_slope", "30");
        QTest::mouseClick(option(window, "option_results", 1), Qt::LeftButton);
        named<QCheckBox>(window, "all_value")->click();
        ui.clear();
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    bool showed_progress() const {
        for (const ui_event& e : ui.events())
            if (e.what == ui_event::kind::progress) return true;
        return false;
    }
};

}  // namespace

void run_window_test::run_writes_the_output_of_the_picked_files() {
    run_project project;
    click(project.window, "run_cone");
    QCOMPARE(project.ui.message_texts(), std::vector<std::string>{});
    QCOMPARE(read_bytes(project.output), std::string(count_as_esri));
    QVERIFY(project.showed_progress());
    QCOMPARE(project.ui.events().back().what, ui_event::kind::end_progress);
    QCOMPARE(project.window.state().dem_values.rows(), 2);
}

void run_window_test::refusals_reach_the_user_once_and_in_order_data() {
    QTest::addColumn<std::string>("sources");
    QTest::addColumn<QString>("slope");
    QTest::addColumn<bool>("source_deleted");
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("title");
    QTest::addColumn<bool>("grids_read");

    // Every problem of the fields in one box, in the order they are checked.
    QTest::newRow("fields") << two_sources << QStringLiteral("90") << true
                            << std::string(
                                   "\rSource point file does not exists!"
                                   "\rCone slope negative aut of range (>0-<90)!")
                            << std::string("Error") << false;
    QTest::newRow("areas") << wider_source << QStringLiteral("30") << false
                           << std::string(" Incopatible DTM and source files: not same areas!")
                           << std::string("VELMORA") << true;
}

void run_window_test::refusals_reach_the_user_once_and_in_order() {
    QFETCH(std::string, sources);
    QFETCH(QString, slope);
    QFETCH(bool, source_deleted);
    QFETCH(std::string, text);
    QFETCH(std::string, title);
    QFETCH(bool, grids_read);

    run_project project(sources);
    type_into(project.window, "Cone_slope", slope.toUtf8().constData());
    if (source_deleted) std::filesystem::remove(project.source);
    project.ui.clear();
    click(project.window, "run_cone");

    const std::vector<ui_event> messages = project.ui.messages();
    QCOMPARE(messages.size(), size_t{1});
    QCOMPARE(messages[0].text, text);
    QCOMPARE(messages[0].title, title);
    QCOMPARE(messages[0].icon, message_icon::critical);
    QCOMPARE(read_bytes(project.output), std::string(previous_result));
    QCOMPARE(project.showed_progress(), grids_read);
    // A missing input file is shown as a file to pick again.
    QCOMPARE(named<QLabel>(project.window, "Name_source_file")->text().isEmpty(), source_deleted);
    // After a refused area the grids read stay in memory.
    QCOMPARE(project.window.state().dem_values.rows(), grids_read ? 4 : 0);
}

void run_window_test::envelope_from_the_menu_writes_the_chosen_file_only() {
    run_project project;
    const std::string chosen = project.dir.file("envelope.grd");
    project.ui.answer_file(chosen);
    named<QAction>(project.window, "menu_cone_enveloppe")->trigger();
    QCOMPARE(project.ui.message_texts(), std::vector<std::string>{});
    QCOMPARE(project.ui.events().front().what, ui_event::kind::file_dialog);
    QCOMPARE(read_bytes(chosen), std::string(envelope_as_surfer));
    QCOMPARE(read_bytes(project.output), std::string(previous_result));
    QCOMPARE(project.window.state().parameters.method, 1);
}

void run_window_test::cancelled_envelope_writes_nothing_and_run_keeps_the_windows_type() {
    run_project project;
    const std::vector<std::string> before = project.files();
    project.ui.cancel_file();
    named<QAction>(project.window, "menu_cone_enveloppe")->trigger();
    QCOMPARE(project.ui.message_texts(), std::vector<std::string>{});
    QVERIFY(!project.showed_progress());
    QCOMPARE(project.files(), before);
    QCOMPARE(read_bytes(project.output), std::string(previous_result));
    QCOMPARE(project.window.state().parameters.method, 1);

    click(project.window, "run_cone");
    QCOMPARE(read_bytes(project.output), std::string(count_as_esri));
}

// The two Tools entries write the files chosen in their dialogs and leave the
// project's output alone.
void run_window_test::reach_angles_and_release_areas_from_the_tools_menu() {
    run_project project;
    const std::string angles = project.dir.file("angles.asc");
    project.ui.answer_file(angles);
    named<QAction>(project.window, "mnu_reach_angles")->trigger();
    QCOMPARE(project.ui.message_texts(), std::vector<std::string>{});
    QVERIFY(read_bytes(angles).find("\t90.0000\t") != std::string::npos);
    QCOMPARE(read_bytes(project.output), std::string(previous_result));

    const std::string released = project.dir.file("released.asc");
    project.ui.clear();
    // The options come first, in the tool's own dialog; then the DEM and the output.
    when_modal_appears([](QWidget* modal) {
        auto* dialog = qobject_cast<release_dialog*>(modal);
        QVERIFY(dialog != nullptr);
        dialog->min_slope().setValue(40);
        dialog->accept();
    });
    project.ui.answer_file(project.dem);
    project.ui.answer_file(released);
    named<QAction>(project.window, "mnu_release_areas")->trigger();
    QCOMPARE(project.ui.message_texts(), std::vector<std::string>{});
    // plane_dem falls south at 45° everywhere.
    QVERIFY(read_bytes(released).find("180\t180\t180\t\r\n") != std::string::npos);
}

QTEST_MAIN(run_window_test)
#include "run_window_test.moc"
