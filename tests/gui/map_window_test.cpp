// The Map window under Qt Test: the same drawing as velmora-cli map on screen,
// zoomed and panned, the value under the pointer, exports, and the window a
// run opens with its "Save report...".
#include "gui/map_window.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gui/frm_main.h"
#include "gui/map_canvas.h"
#include "gui/map_entries.h"
#include "gui_test_support.h"
#include "maps/map_files.h"
#include "maps/map_inputs.h"
#include "platform/scripted_platform.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

using namespace velmora;

// Drives the map window and the main window with simulated clicks, keys and pointer moves, then
// compares what they show and write with values worked out from a small three by four grid. Some
// tests open a map window straight from a request. Others load a project into the main window,
// press run and look up the map window among its children. Dialogs go through a scripted platform,
// which records messages and hands back prepared answers, so nothing waits for a person. Each test
// builds its own temporary folder and windows, so no state passes from one test to the next.
class map_window_test : public QObject {
    Q_OBJECT

  private slots:
    void cells_show_their_colours_through_zoom_and_pan();
    void keys_zoom_and_show_the_whole_map();
    void pointer_reads_value_and_coordinates();
    void exports_png_pdf_and_svg();
    void light_from_four_directions_redraws_the_hillshade();
    void a_run_opens_its_map_and_offers_the_report();
    void a_second_run_redraws_its_map_and_says_what_it_wrote();
    void an_unreadable_grid_opens_no_window();
    void warnings_stand_above_the_map();
    void text_keeps_its_screen_size_and_the_map_follows_the_window();
    void the_footer_names_the_project_as_it_ran();
};

namespace {

// Velocities over plane_dem's lattice; -1 unreached, -9999 NODATA. North first.
const std::string velocities = esri(3, 4, "2 4 -9999\r\n-1 3 5\r\n6 7 8\r\n1.5 -1 9\r\n");

// The folder has to stay the first member: the two paths below it are initialised by writing files
// into it, and members are initialised in the order they are declared.
struct map_files {
    temp_dir dir;
    std::string result = dir.write("velocity.asc", velocities);
    std::string dem = dir.write("dem.asc", plane_dem);
    // Builds a new request on every call, so a test can change the style, quantity or DEM of its
    // copy without touching the next one.
    map_request request() const {
        map_request r;
        r.result = result;
        r.dem = dem;
        r.quantity = map_quantity::velocity;
        return r;
    }
};

// The colour on screen at the centre of a cell.
QRgb on_screen(map_canvas& canvas, int row, int col) {
    // Fetched on every call because zooming lays the page out again, which moves the cell centres
    // in page pixels.
    const map_layout& l = canvas.layout();
    // Rows count from the south while page y grows downwards, so the row conversion needs the
    // number of rows.
    const QPointF page(l.pixel_x_of_column(col), l.pixel_y_of_row(row, canvas.map().header.nrows));
    const QPoint at = canvas.widget_at(page).toPoint();
    // Reads the painted widget rather than the prepared map, so painting and page placement are
    // both tested. The cell must lie within the canvas, or there is no pixel to read.
    return canvas.grab().toImage().pixel(at);
}

}  // namespace

void map_window_test::cells_show_their_colours_through_zoom_and_pan() {
    map_files files;
    // Declared before the window so that it is destroyed after it, as the window is opened with a
    // reference to it.
    scripted_platform ui;
    map_window* window = open_map_window(nullptr, ui, files.request());
    QVERIFY(window != nullptr);
    // The window was opened without a parent, so nothing else deletes it when the test ends or a
    // check returns early.
    std::unique_ptr<map_window> owned(window);
    window->resize(800, 700);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    map_canvas& canvas = window->canvas();
    const prepared_map& m = canvas.map();
    // The whole map fits the window at first.
    QVERIFY(canvas.zoom() * canvas.layout().width <= canvas.width() + 1);
    // Rows count from the south, so (3, 0) is the first value written, 2, and (0, 2) the last, 9.
    // In between, (2, 1) holds 3, (1, 0) holds 6 and (3, 2) is the NODATA corner.
    for (const auto& [row, col] : {std::pair{3, 0}, {2, 1}, {0, 2}, {1, 0}, {3, 2}})
        QCOMPARE(on_screen(canvas, row, col), m.argb_at(row, col));
    // Unreached and NODATA cells show the plane's hillshade in grey.
    const QRgb empty = on_screen(canvas, 2, 0);
    // Cell (2, 0) holds -1, so no velocity colour may tint it.
    QCOMPARE(qRed(empty), qGreen(empty));
    QCOMPARE(empty, m.argb_at(2, 0));

    // Kept as a number because the click changes the zoom. QCOMPARE compares doubles with a small
    // relative tolerance, so the product need not match to the last bit.
    const double before = canvas.zoom();
    QTest::mouseClick(named<QPushButton>(*window, "map_zoom_in"), Qt::LeftButton);
    QCOMPARE(canvas.zoom(), before * 1.5);
    QCOMPARE(on_screen(canvas, 2, 1), m.argb_at(2, 1));
    // Dragging moves the page with the pointer.
    const QPointF page_origin = canvas.widget_at(QPointF(0, 0));
    // The drag needs press, move and release in this order. From (300, 300) to (340, 280) is 40
    // right and 20 up, the offset (40, -20) expected of the page origin.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(&canvas, QPoint(340, 280));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(340, 280));
    QCOMPARE(canvas.widget_at(QPointF(0, 0)), page_origin + QPointF(40, -20));
    // The cell holding 8 is looked up at its new place, which shows that the picture moved along
    // with the coordinates.
    QCOMPARE(on_screen(canvas, 1, 2), m.argb_at(1, 2));
}

void map_window_test::keys_zoom_and_show_the_whole_map() {
    map_files files;
    scripted_platform ui;
    std::unique_ptr<map_window> window(open_map_window(nullptr, ui, files.request()));
    QVERIFY(window != nullptr);
    window->resize(800, 700);
    // Qt delivers shortcuts only in the active window, so the test activates it and waits before
    // sending keys.
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    map_canvas& canvas = window->canvas();
    // Starts from the fitted state, so the zoom noted next is also the one that key 0 must bring
    // back.
    QTest::mouseClick(named<QPushButton>(*window, "map_fit"), Qt::LeftButton);
    const double whole = canvas.zoom();
    QTest::keyClick(window.get(), Qt::Key_Plus);
    QCOMPARE(canvas.zoom(), whole * 1.5);
    QTest::keyClick(window.get(), Qt::Key_Equal);  // + without Shift
    QCOMPARE(canvas.zoom(), whole * 1.5 * 1.5);
    QTest::keyClick(window.get(), Qt::Key_Minus);
    // One step out undoes one step in, leaving 1.5 times the whole-map zoom. Key 0 therefore has
    // something to reset.
    QCOMPARE(canvas.zoom(), whole * 1.5 * 1.5 / 1.5);
    QTest::keyClick(window.get(), Qt::Key_0);
    QCOMPARE(canvas.zoom(), whole);
}

void map_window_test::pointer_reads_value_and_coordinates() {
    map_files files;
    scripted_platform ui;
    std::unique_ptr<map_window> window(open_map_window(nullptr, ui, files.request()));
    QVERIFY(window != nullptr);
    window->resize(800, 700);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    map_canvas& canvas = window->canvas();
    // Turns a cell into a widget position under the current layout. The 4 is the number of rows in
    // the velocity grid and must change with it.
    auto point_at = [&](int row, int col) {
        const map_layout& l = canvas.layout();
        return canvas.widget_at(QPointF(l.pixel_x_of_column(col), l.pixel_y_of_row(row, 4)))
            .toPoint();
    };
    // Row 1 from the south, column 2: 8 m/s at the cell centre (2600025, 1200015).
    QTest::mouseMove(&canvas, point_at(1, 2));
    QVERIFY2(window->readout().contains(QStringLiteral("x 2600025.00  y 1200015.00")),
             qPrintable(window->readout()));
    // Only the end is compared, because the coordinates come before the value in the same text.
    QVERIFY2(window->readout().endsWith(QStringLiteral("8.00 m/s")), qPrintable(window->readout()));
    QTest::mouseMove(&canvas, point_at(3, 2));  // the NODATA corner
    QVERIFY2(window->readout().endsWith(QStringLiteral("no value")), qPrintable(window->readout()));
    QTest::mouseMove(&canvas, point_at(0, 0));
    // The south-west cell holds 1.5, shown with two decimals.
    QVERIFY2(window->readout().endsWith(QStringLiteral("1.50 m/s")), qPrintable(window->readout()));
}

void map_window_test::exports_png_pdf_and_svg() {
    map_files files;
    scripted_platform ui;
    std::unique_ptr<map_window> window(open_map_window(nullptr, ui, files.request()));
    QVERIFY(window != nullptr);
    // The file name is the only thing passed in, so its ending has to select the format.
    for (const char* name : {"m.png", "m.pdf", "m.svg"})
        QCOMPARE(window->export_to(files.dir.file(name)), command_status::done);
    // Exporting the PNG also leaves a world file beside it, which places the image in map
    // coordinates.
    QVERIFY(std::filesystem::exists(files.dir.file("m.pgw")));
    QImage png(QString::fromStdString(files.dir.file("m.png")));
    QVERIFY(!png.isNull());
    QCOMPARE(read_bytes(files.dir.file("m.pdf")).substr(0, 5), std::string("%PDF-"));
    // A folder that does not exist: a message, no file.
    QCOMPARE(window->export_to(files.dir.file("none/m.png")), command_status::not_written);
    QCOMPARE(ui.events().back().what, scripted_platform::event::kind::message);
}

void map_window_test::light_from_four_directions_redraws_the_hillshade() {
    map_files files;
    scripted_platform ui;
    std::unique_ptr<map_window> window(open_map_window(nullptr, ui, files.request()));
    QVERIFY(window != nullptr);
    map_canvas& canvas = window->canvas();
    // Moves away from the opening zoom first, so that the later zoom check can tell a redraw in
    // place from a reset to the whole map.
    QTest::mouseClick(named<QPushButton>(*window, "map_zoom_in"), Qt::LeftButton);
    const double zoom = canvas.zoom();
    const QRgb one_sun = canvas.map().argb_at(2, 0);  // an unreached cell: the hillshade alone

    // What velmora-cli map --hillshade multi draws for the same grids.
    map_request multi = files.request();
    // The expected map is prepared directly from the same files, without the window, so the two
    // results are reached by separate routes.
    multi.style.sun.multidirectional = true;
    const auto inputs = load_map_inputs(ui, multi);
    QVERIFY(inputs.has_value());
    const map_preparation expected = prepare_map(*inputs, multi.style);
    QVERIFY(expected.error.empty());
    // Guards the comparison below: if both lightings gave this cell the same grey, it would pass
    // even without a redraw.
    QVERIFY(expected.map.argb_at(2, 0) != one_sun);

    auto* light = named<QCheckBox>(*window, "map_multidirectional");
    QVERIFY(!light->isChecked());
    // Clicking toggles the box and emits its signals as a user's click would. The second click
    // further down must bring back the first colour.
    light->click();
    QCOMPARE(canvas.map().argb_at(2, 0), expected.map.argb_at(2, 0));
    QCOMPARE(canvas.zoom(), zoom);
    QCOMPARE(window->export_to(files.dir.file("multi.png")), command_status::done);
    // Compares whole decoded images, so the export has to follow the lighting now chosen and not
    // the one the window opened with.
    QCOMPARE(QImage(QString::fromStdString(files.dir.file("multi.png"))),
             QImage::fromData(map_png(expected.map, layout_map(expected.map, 0))));
    light->click();
    QCOMPARE(canvas.map().argb_at(2, 0), one_sun);
    QVERIFY(ui.messages().empty());
}

void map_window_test::a_run_opens_its_map_and_offers_the_report() {
    temp_dir dir;
    dir.write("dem.asc", plane_dem);
    dir.write("src.asc", one_source);
    const std::string project = dir.write(
        "p.prc",
        "Comment:\tPlane\nDTM_filename:\tdem.asc\nSource_point_file_name:\tsrc.asc\n"
        "Output_file:\tout.asc\nMethod:\t3\nAngle_option:\t0\nUse_all_values:\t1\n"
        "Cone_angle:\t30.0\nMean_bloc_mass:\t0.0\nSpeed_factor:\t1.0\nValue_method:\t0\n");
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(project);
    // There is no result to report before a run, so the entry starts disabled and is checked again
    // afterwards.
    QVERIFY(!named<QAction>(window, "mnu_save_report")->isEnabled());
    QTest::mouseClick(named<QPushButton>(window, "run_cone"), Qt::LeftButton);
    // Checked straight after the click, so the run has to finish before the click returns. The
    // project gives only a bare file name, and the output lands in the project's folder.
    QVERIFY(std::filesystem::exists(dir.file("out.asc")));
    // The map window is a child of the main window, which deletes it, so the test keeps a plain
    // pointer.
    map_window* map = window.findChild<map_window*>(QStringLiteral("map_window"));
    QVERIFY(map != nullptr);
    QVERIFY(map->isVisible());
    QVERIFY(named<QPushButton>(*map, "map_save_report")->isVisibleTo(map));
    QVERIFY(named<QAction>(window, "mnu_save_report")->isEnabled());
    // Takes the path directly and asks nothing, unlike the menu entry tried below.
    QCOMPARE(map->save_report_to(dir.file("r.html")), command_status::done);
    const std::string html = read_bytes(dir.file("r.html"));
    QVERIFY(html.find("Block velocity [m/s]") != std::string::npos);
    QVERIFY(html.find("Run time</th><td>") != std::string::npos);
    // The menu entry asks where to save.
    ui.answer_file(dir.file("menu.pdf"));
    // The file answer has to be queued before the trigger, since the entry asks for it while it
    // runs. The .pdf ending yields a PDF where r.html gave HTML.
    named<QAction>(window, "mnu_save_report")->trigger();
    QCOMPARE(read_bytes(dir.file("menu.pdf")).substr(0, 5), std::string("%PDF-"));
}

void map_window_test::a_second_run_redraws_its_map_and_says_what_it_wrote() {
    temp_dir dir;
    dir.write("dem.asc", plane_dem);
    dir.write("src.asc", one_source);
    const std::string project =
        dir.write("p.prc",
                  "DTM_filename:\tdem.asc\nSource_point_file_name:\tsrc.asc\n"
                  "Output_file:\tout.asc\nMethod:\t1\nAngle_option:\t0\nUse_all_values:\t1\n"
                  "Cone_angle:\t30.0\n");
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(project);
    auto* run = named<QPushButton>(window, "run_cone");
    QTest::mouseClick(run, Qt::LeftButton);
    // QCOMPARE needs both sides to have the same type, hence the explicit qsizetype.
    QCOMPARE(window.findChildren<map_window*>().size(), qsizetype{1});
    map_window* map = window.findChild<map_window*>();
    // Copied now because the second run replaces the map; read later, it would compare the new
    // count with itself.
    const std::size_t wide = map->canvas().map().valid_cells;
    const QString status = named<QLabel>(window, "Panel1")->text();
    QVERIFY2(status.startsWith(QStringLiteral("Written out.asc: %1 cells reached, ").arg(wide)),
             qPrintable(status));
    // The run time differs from run to run, so only the text before it and the unit after it are
    // fixed.
    QVERIFY(status.endsWith(QStringLiteral(" s")));

    // A steeper cone reaches fewer cells: the same window shows the new result.
    auto* slope = named<QLineEdit>(window, "Cone_slope");
    // Over 10 m of ground a 30 degree slope drops about 5.8 m and a 60 degree one about 17.3 m, so
    // the steeper cone meets the terrain sooner.
    slope->setText(QStringLiteral("60"));
    QTest::mouseClick(run, Qt::LeftButton);
    QCOMPARE(window.findChildren<map_window*>().size(), qsizetype{1});
    // The count alone would also hold if the old window were replaced by a new one; the pointer
    // shows that it is the same object.
    QCOMPARE(window.findChild<map_window*>(), map);
    QVERIFY(map->canvas().map().valid_cells < wide);
    QVERIFY(
        named<QLabel>(window, "Panel1")
            ->text()
            .startsWith(
                QStringLiteral("Written out.asc: %1 cells").arg(map->canvas().map().valid_cells)));
}

void map_window_test::an_unreadable_grid_opens_no_window() {
    temp_dir dir;
    map_request request;
    request.result = dir.write("bad.asc", "this is no grid");
    scripted_platform ui;
    QVERIFY(open_map_window(nullptr, ui, request) == nullptr);
    // A failed check leaves the test here, so back() below is never called on an empty list.
    QVERIFY(!ui.events().empty());
    QCOMPARE(ui.events().back().what, scripted_platform::event::kind::message);
}

void map_window_test::warnings_stand_above_the_map() {
    map_files files;
    scripted_platform ui;
    // Seven of the nine velocities lie on the outer cells.
    std::unique_ptr<map_window> window(open_map_window(nullptr, ui, files.request()));
    QVERIFY(window != nullptr);
    // In a grid of three columns and four rows only column 1 of rows 1 and 2 is inside, holding 7
    // and 3. The other seven of the nine reached cells lie on the frame.
    QCOMPARE(window->warnings(),
             QStringLiteral("Warning: dem.asc: coordinate system unknown: cells taken as metres\n"
                            "Warning: velocity.asc: the reach touches the DEM's frame (7 cells "
                            "reached on the outer cells): the runout may continue beyond the DEM"));
    // isHidden tells whether the label itself was hidden, whatever the state of the window around
    // it.
    QVERIFY(!named<QLabel>(*window, "map_warnings")->isHidden());
    // The same grid as elevations is no reach, and mapped alone no DEM
    // measures its cells: nothing to warn of.
    map_request elevations = files.request();
    elevations.quantity = map_quantity::elevation;
    // With the DEM path empty the grid is mapped on its own.
    elevations.dem.clear();
    std::unique_ptr<map_window> plain(open_map_window(nullptr, ui, elevations));
    QVERIFY(plain != nullptr);
    QCOMPARE(plain->warnings(), QString());
    QVERIFY(named<QLabel>(*plain, "map_warnings")->isHidden());
    // Covers both windows: the warnings of the first went to its label and not through the
    // platform.
    QVERIFY(ui.warning_texts().empty());
}

void map_window_test::the_footer_names_the_project_as_it_ran() {
    temp_dir dir;
    dir.write("dem.asc", plane_dem);
    dir.write("src.asc", one_source);
    const std::string project =
        dir.write("p.prc",
                  "DTM_filename:\tdem.asc\nSource_point_file_name:\tsrc.asc\n"
                  "Output_file:\tout.asc\nMethod:\t1\nAngle_option:\t0\nUse_all_values:\t1\n"
                  "Cone_angle:\t30.0\n");
    scripted_platform ui;
    frmmain window(&ui);
    window.open_project_file(project);
    auto* run = named<QPushButton>(window, "run_cone");
    QTest::mouseClick(run, Qt::LeftButton);
    map_window* map = window.findChild<map_window*>();
    QVERIFY(map != nullptr);
    // Just the end of the line is fixed; the project is named by its file name without the folder.
    QVERIFY(map->canvas().map().caption.at(1).ends_with(", project p.prc"));
    // The slope changed in the window and run without saving.
    named<QLineEdit>(window, "Cone_slope")->setText(QStringLiteral("60"));
    QTest::mouseClick(run, Qt::LeftButton);
    // Taken after the second run, so it holds the caption of the new map.
    const std::vector<std::string>& caption = map->canvas().map().caption;
    QVERIFY2(caption.at(0).starts_with("Cone slope 60.0\u00b0"), caption.at(0).c_str());
    // The edit exists only in the window, so the file no longer describes the run and the footer
    // has to say so.
    QVERIFY2(caption.at(1).ends_with(", project p.prc with changes not saved"),
             caption.at(1).c_str());
}

// Supplies main with a QApplication and runs the private slots. The moc file is included because
// the Q_OBJECT class is defined in this source file; the slot defined below is already declared in
// the class.
QTEST_MAIN(map_window_test)
#include "map_window_test.moc"

// The page is laid out at the unit 1 / zoom: its text, 13 page pixels at
// unit 1, stays 13 screen pixels zoomed out and in, down to the unit's floor.
void map_window_test::text_keeps_its_screen_size_and_the_map_follows_the_window() {
    map_files files;
    scripted_platform ui;
    map_window* window = open_map_window(nullptr, ui, files.request());
    QVERIFY(window != nullptr);
    std::unique_ptr<map_window> owned(window);
    window->resize(800, 700);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    map_canvas& canvas = window->canvas();
    // The fixed point for the zoom steps, in widget coordinates.
    const QPointF middle(canvas.width() / 2.0, canvas.height() / 2.0);
    // Whole and fitted: the page's width or its cells and margins fill the canvas.
    QVERIFY(canvas.zoom() * canvas.layout().width <= canvas.width() + 1);
    QCOMPARE(canvas.layout().unit * canvas.zoom(), 1.0);
    // The factors multiply: a tenth of the fitted zoom, then thirty times that, so the relation is
    // tested on both sides of the fit.
    for (const double factor : {0.1, 30.0}) {
        canvas.zoom_by(factor, middle);
        QVERIFY(std::abs(canvas.layout().unit * canvas.zoom() - 1) < 1e-12);
    }
    // Far into the cells the unit stops at an eighth: glyphs of two page pixels.
    canvas.zoom_by(10, middle);
    // Above a zoom of 8, 1 / zoom would drop below 0.125. At 16, for example, it would be 0.0625,
    // but the unit stays at 0.125 and text grows on screen from there on.
    QVERIFY(canvas.zoom() > 8);
    QCOMPARE(canvas.layout().unit, 0.125);

    // The whole map again, then the window grows: the map grows with it.
    QTest::keyClick(window, Qt::Key_0);
    const double fitted = canvas.zoom();
    window->resize(1100, 1000);
    // The resize may reach the canvas only after the event loop has run, so the check is repeated
    // until it holds or times out.
    QTRY_VERIFY(canvas.zoom() > fitted);
    QVERIFY(canvas.zoom() * canvas.layout().width <= canvas.width() + 1);
    // Zoomed by the user, it stays as it is.
    canvas.zoom_by(1.5, middle);
    const double zoomed = canvas.zoom();
    window->resize(900, 800);
    // Delivers the pending resize before the check. Retrying would not do here, because an
    // unchanged zoom is already true before the resize arrives.
    QApplication::processEvents();
    QCOMPARE(canvas.zoom(), zoomed);
}
