// Tools > "Validate against mapped events..." under Qt Test: the comparison
// with a mask made by a run, its table, and the best slope put into the main
// window's cone slope field.
#include "gui/validation_window.h"

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "gui/frm_main.h"
#include "gui_test_support.h"
#include "platform/scripted_platform.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"
#include "tools/validation_text.h"

using namespace velmora;

// Each slot builds its own project, scripted platform and main window, so no slot depends on what
// another left behind. The usual path is to open the project, open the window from the menu, fill
// its fields, call compute() and read the table; two slots first click the cone run to get a mask
// to compare with.
class validation_window_test : public QObject {
    Q_OBJECT

  private slots:
    void a_runs_reach_is_recovered_and_its_slope_taken();
    void a_bad_slope_list_is_refused();
    void a_mistyped_events_file_is_said_before_any_work();
    void table_and_plot_are_saved_as_the_batch_tool_writes_them();
};

namespace {

// A small cone project in a temporary directory. The project file names its grids without a path,
// and the mask is later looked for in the same directory, so all the files have to stay side by
// side.
struct reach_project {
    temp_dir dir;
    std::string project;
    reach_project() {
        dir.write("dem.asc", plane_dem);
        dir.write("src.asc", one_source);
        // The Cone_angle of 30.0 is the value the first test expects to recover, so a change here
        // has to be followed in the slope ranges and row numbers below.
        project = dir.write("p.prc",
                            "DTM_filename:\tdem.asc\nSource_point_file_name:\tsrc.asc\n"
                            "Output_file:\tmask.asc\nMethod:\t0\nAngle_option:\t0\n"
                            "Use_all_values:\t1\nCone_angle:\t30.0\n");
    }
};

// The window is looked up by object name among the main window's children straight after the
// trigger, without running the event loop. The result is null when no such child exists, so
// callers check it first; the child is deleted with the main window.
validation_window* open_from_menu(frmmain& window) {
    named<QAction>(window, "mnu_validate")->trigger();
    return window.findChild<validation_window*>(QStringLiteral("validation_window"));
}

}  // namespace

void validation_window_test::a_runs_reach_is_recovered_and_its_slope_taken() {
    reach_project p;
    // Declared before the main window, which is given its address, so that it is destroyed after
    // it.
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(p.project);
    QTest::mouseClick(named<QPushButton>(window, "run_cone"), Qt::LeftButton);
    // The click is handled synchronously, so the run has to have written its mask by the time this
    // line is reached.
    QVERIFY(std::filesystem::exists(p.dir.file("mask.asc")));

    validation_window* v = open_from_menu(window);
    QVERIFY(v != nullptr);
    QVERIFY(v->isVisible());
    QPushButton* use_best = named<QPushButton>(*v, "validation_use_best");
    QVERIFY(!use_best->isEnabled());
    v->observed().setText(QString::fromStdString(p.dir.file("mask.asc")));
    // The list reads first:last:step with both ends included: 20 to 40 by 1 gives 21 rows, and
    // slope 30 lands in row 30 - 20 = 10.
    v->slopes().setText(QStringLiteral("20:40:1"));
    QVERIFY(v->compute());
    QCOMPARE(v->table().rowCount(), 21);
    QCOMPARE(v->table().columnCount(), 9);
    // The run's own slope reaches exactly the mask.
    const int at_30 = 10;
    QCOMPARE(v->table().item(at_30, 0)->text(), QStringLiteral("30"));
    // Column 7 is the hit rate less the false alarm rate. With no misses and no false alarms that
    // is 1 - 0, hence exactly 1.0000.
    QCOMPARE(v->table().item(at_30, 7)->text(), QStringLiteral("1.0000"));
    QCOMPARE(v->table().item(at_30, 3)->text(), QStringLiteral("0"));  // fn
    QCOMPARE(v->table().item(at_30, 2)->text(), QStringLiteral("0"));  // fp
    QVERIFY(v->summary().text().contains(QStringLiteral("Area under the ROC curve")));

    // 12.5 lies outside the compared range, so the value found afterwards can only have come from
    // the button.
    named<QLineEdit>(window, "Cone_slope")->setText(QStringLiteral("12.5"));
    QVERIFY(use_best->isEnabled());
    QTest::mouseClick(use_best, Qt::LeftButton);
    // The slope as the window writes it, with its decimal.
    const double best = v->table().item(v->table().currentRow(), 0)->text().toDouble();
    QCOMPARE(named<QLineEdit>(window, "Cone_slope")->text(), QString::number(best, 'f', 1));
    // The row is not required to be slope 30: another slope may reach the same cells and tie, so
    // the score is checked instead.
    QCOMPARE(v->table().item(v->table().currentRow(), 7)->text(), QStringLiteral("1.0000"));
}

void validation_window_test::a_bad_slope_list_is_refused() {
    reach_project p;
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(p.project);
    validation_window* v = open_from_menu(window);
    QVERIFY(v != nullptr);
    // An existing grid is given as events, so that the slope list is what gets refused.
    v->observed().setText(QString::fromStdString(p.dir.file("src.asc")));
    v->slopes().setText(QStringLiteral("40:20:1"));
    // Opening the project may already have logged events, so growth is checked rather than a fixed
    // count; it also ensures that back() below has an element.
    const std::size_t before = ui.events().size();
    QVERIFY(!v->compute());
    QVERIFY(ui.events().size() > before);
    QVERIFY(ui.events().back().text.find("upside down") != std::string::npos);
    QCOMPARE(v->table().rowCount(), 0);
}

void validation_window_test::a_mistyped_events_file_is_said_before_any_work() {
    reach_project p;
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(p.project);
    validation_window* v = open_from_menu(window);
    QVERIFY(v != nullptr);
    // First the events file is missing and the area is empty; then the events file exists and the
    // area is the missing one.
    for (const char* field : {"observed", "area"}) {
        const std::string missing = p.dir.file(std::string("mpaped-") + field + ".gpkg");
        v->observed().setText(QString::fromStdString(
            field == std::string("observed") ? missing : p.dir.file("src.asc")));
        v->area().setText(field == std::string("area") ? QString::fromStdString(missing)
                                                       : QString());
        // Drops what opening the project or the previous pass logged, so that the count below
        // covers this compute() alone.
        ui.clear();
        QVERIFY(!v->compute());
        // One message naming the file, and no progress: nothing was computed.
        QCOMPARE(ui.events().size(), size_t{1});
        QCOMPARE(ui.events()[0].text, missing + " Does not exists!");
        QCOMPARE(v->table().rowCount(), 0);
    }
}

// The class is declared in this source file, so its moc output has to be included after it. The
// slot defined below still links, since its declaration is in the class.
QTEST_MAIN(validation_window_test)
#include "validation_window_test.moc"

void validation_window_test::table_and_plot_are_saved_as_the_batch_tool_writes_them() {
    reach_project p;
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(p.project);
    QTest::mouseClick(named<QPushButton>(window, "run_cone"), Qt::LeftButton);
    validation_window* v = open_from_menu(window);
    QVERIFY(v != nullptr);
    QPushButton* save_table = named<QPushButton>(*v, "validation_save_table");
    QPushButton* save_plot = named<QPushButton>(*v, "validation_save_plot");
    QCOMPARE(save_table->text(), QString::fromUtf8("Save table\u2026"));
    QCOMPARE(save_plot->text(), QString::fromUtf8("Save plot\u2026"));
    QVERIFY(!save_table->isEnabled() && !save_plot->isEnabled());
    const std::string mask = p.dir.file("mask.asc");
    v->observed().setText(QString::fromStdString(mask));
    v->slopes().setText(QStringLiteral("28:32:1"));
    QVERIFY(v->compute());
    QVERIFY(save_table->isEnabled() && save_plot->isEnabled());

    // Every header reads whole: its column is at least as wide as the header
    // needs for its caption and margins.
    const QHeaderView* header = v->table().horizontalHeader();
    for (int c = 0; c < v->table().columnCount(); ++c)
        QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c),
                 qPrintable(v->table().horizontalHeaderItem(c)->text()));

    const std::string table = p.dir.file("table.csv");
    // The answer has to be queued before the call that asks for a file name.
    ui.answer_file(table);
    QVERIFY(v->save_table());
    const std::string csv = read_bytes(table);
    QCOMPARE(csv.substr(0, csv.find('\n')),
             std::string("slope,tp,fp,fn,tn,hit_rate,false_alarm_rate,tss,blocks_reached"));
    QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), 6L);  // the header and five slopes
    // The leading newline ties the match to the start of a row, so a 30 in another column does not
    // count.
    QVERIFY(csv.find("\n30,") != std::string::npos);

    const std::string plot = p.dir.file("plot.png");
    ui.answer_file(plot);
    QTest::mouseClick(save_plot, Qt::LeftButton);
    const QImage picture(QString::fromStdString(plot));
    // An image that fails to load has size 0 by 0, so this also proves that the click wrote a
    // readable file.
    QCOMPARE(picture.size(), QSize(1200, 520));

    // An input is never the output: the events file stays as it was.
    const std::string events_before = read_bytes(mask);
    ui.clear();
    // Answers the save dialog with the events file itself: the save has to fail with one message
    // naming it, and leave its bytes alone.
    ui.answer_file(mask);
    QVERIFY(!v->save_table());
    QCOMPARE(ui.message_texts().size(), std::size_t{1});
    QVERIFY(ui.message_texts()[0].find(mask) != std::string::npos);
    QCOMPARE(read_bytes(mask), events_before);
    ui.cancel_file();
    QVERIFY(!v->save_plot());
}
