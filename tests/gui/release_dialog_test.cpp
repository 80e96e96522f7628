// Tools > "Release areas from DEM..." under Qt Test: every option of the
// batch tool in one dialog, the file it writes, and what it refuses.
#include "gui/release_dialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "prompts/tool_prompts.h"
#include "gui/frm_main.h"
#include "gui_test_support.h"
#include "platform/scripted_platform.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

using namespace velmora;

class release_dialog_test : public QObject {
    Q_OBJECT

  private slots:
    void every_option_reaches_the_written_grid();
    void unsound_options_keep_the_dialog_open();
    void cancel_asks_for_no_file();
};

namespace {

// 6 x 6 cells of 10 m: a cone-shaped hill, its flanks falling north, east,
// south and west at different slopes, and a flat top.
const char* hill =
    "ncols 6\r\nnrows 6\r\nxllcorner 0\r\nyllcorner 0\r\ncellsize 10\r\n"
    "NODATA_value -9999\r\n"
    "10 20 30 30 20 10\r\n20 40 60 60 40 20\r\n30 60 90 90 60 30\r\n"
    "30 60 90 90 60 30\r\n20 40 60 60 40 20\r\n10 20 30 30 20 10\r\n";

struct hill_project {
    temp_dir dir;
    std::string dem = dir.write("dem.asc", hill);
    scripted_platform ui;
    frmmain window{&ui};
};

int file_dialogs(const scripted_platform& ui) {
    int count = 0;
    for (const auto& e : ui.events())
        if (e.what == scripted_platform::event::kind::file_dialog) ++count;
    return count;
}

// The window's dialog answered with the options, then the DEM and the output.
void run_from_menu(hill_project& p, const release_options& o, const std::string& output) {
    when_modal_appears([o](QWidget* modal) {
        auto* dialog = qobject_cast<release_dialog*>(modal);
        QVERIFY(dialog != nullptr);
        dialog->min_slope().setValue(o.min_slope);
        dialog->max_slope().setValue(o.max_slope);
        dialog->by_aspect().setChecked(o.by_aspect);
        dialog->aspect().setValue(o.aspect);
        dialog->half_width().setValue(o.half_width);
        dialog->min_cells().setValue(o.min_cells);
        dialog->accept();
    });
    p.ui.answer_file(p.dem);
    p.ui.answer_file(output);
    named<QAction>(p.window, "mnu_release_areas")->trigger();
}

}  // namespace

// The window writes what the batch tool's command writes with the same
// options, byte for byte but for the time the records carry.
void release_dialog_test::every_option_reaches_the_written_grid() {
    const release_options cases[] = {
        {20, 90, false, 0, 0, 1},
        {20, 70, false, 0, 0, 1},    // the steepest flank left out
        {20, 90, true, 180, 45, 1},  // only ground falling south
        {20, 90, false, 0, 0, 40},   // no area that large
    };
    std::vector<std::string> written;
    for (const release_options& o : cases) {
        hill_project p;
        const std::string from_window = p.dir.file("window.asc");
        run_from_menu(p, o, from_window);
        QCOMPARE(p.ui.message_texts(), std::vector<std::string>{});

        scripted_platform batch;
        program_state state;
        const std::string from_batch = p.dir.file("batch.asc");
        batch.answer_file(p.dem);
        batch.answer_file(from_batch);
        QCOMPARE(release_areas_command(state, batch, o), command_status::done);
        QCOMPARE(read_bytes(from_window), read_bytes(from_batch));
        written.push_back(read_bytes(from_window));
    }
    // Each option changes the grid.
    for (std::size_t i = 1; i < written.size(); ++i) QVERIFY(written[i] != written[0]);
}

void release_dialog_test::unsound_options_keep_the_dialog_open() {
    hill_project p;
    bool stayed_open = false;
    when_modal_appears([&](QWidget* modal) {
        auto* dialog = qobject_cast<release_dialog*>(modal);
        QVERIFY(dialog != nullptr);
        // The sector's fields wait for their box.
        QVERIFY(!dialog->aspect().isEnabled() && !dialog->half_width().isEnabled());
        dialog->by_aspect().setChecked(true);
        QVERIFY(dialog->aspect().isEnabled() && dialog->half_width().isEnabled());
        dialog->min_slope().setValue(50);
        dialog->max_slope().setValue(40);
        dialog->accept();
        stayed_open = dialog->isVisible();
        dialog->reject();
    });
    named<QAction>(p.window, "mnu_release_areas")->trigger();
    QVERIFY(stayed_open);
    QCOMPARE(p.ui.message_texts().size(), std::size_t{1});
    QVERIFY(p.ui.message_texts()[0].find("Minimum slope 50") != std::string::npos);
    QCOMPARE(file_dialogs(p.ui), 0);
}

void release_dialog_test::cancel_asks_for_no_file() {
    hill_project p;
    when_modal_appears([](QWidget* modal) {
        QVERIFY(qobject_cast<release_dialog*>(modal) != nullptr);
        static_cast<QDialog*>(modal)->reject();
    });
    named<QAction>(p.window, "mnu_release_areas")->trigger();
    QVERIFY(p.ui.message_texts().empty());
    QCOMPARE(file_dialogs(p.ui), 0);
}

QTEST_MAIN(release_dialog_test)
#include "release_dialog_test.moc"
