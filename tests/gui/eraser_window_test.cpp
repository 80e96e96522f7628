// The point-eraser window under the offscreen platform: painting with the
// mouse, saving, and its File menu.
#include "gui/eraser_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QtTest>
#include <filesystem>
#include <vector>

#include "grids/grid_reading.h"
#include "gui/grid_picture.h"
#include "platform/scripted_platform.h"
#include "support/temp_dir.h"

using namespace velmora;

namespace {

// 3 columns, 2 rows, bottom row first: no source, 0, 90 / 180, 360, no source.
// x from 100 by 10, y from 200 by 10.
constexpr const char* sources_grd =
    "DSAA\r\n3 2\r\n100 120\r\n200 210\r\n-9999 360\r\n-9999 0 90\r\n180 360 -1\r\n";

// Picture pixel at the centre of grid cell (row, col); row 1 is at the top.
QPoint centre_of(int row, int col, int nrows = 2) {
    return QPoint(3 * col + 1, 3 * (nrows - 1 - row) + 1);
}

std::vector<int> saved_codes(const std::string& path, grid_header* saved_header = nullptr) {
    scripted_platform ui;
    value_grid values;
    grid_header header;
    if (saved_header == nullptr) saved_header = &header;
    std::vector<int> codes;
    if (!show_outcome(ui, read_grid(ui, values, *saved_header, "", path))) return codes;
    for (int r = 0; r < saved_header->nrows; ++r)
        for (int c = 0; c < saved_header->ncols; ++c)
            codes.push_back(static_cast<int>(values(r, c)));
    return codes;
}

QAction* entry(QWidget* window, const char* name) { return window->findChild<QAction*>(name); }

struct opened_eraser {
    QWidget owner;
    temp_dir dir;
    scripted_platform ui;
    eraser_window* window = nullptr;

    // The window opens fitted to its frame; the cases below work at one
    // screen pixel a picture pixel, where a cell is a 3 x 3 block of the
    // control.
    explicit opened_eraser(const char* grid = sources_grd, bool at_one_to_one = true) {
        ui.answer_file(dir.write("sources.grd", grid));
        window = open_eraser_window(&owner, ui);
        if (window != nullptr && at_one_to_one) window->set_zoom(1);
    }
    QWidget* picture() { return &window->picture(); }
    // Saves to name in the fixture's folder and answers the path.
    std::string save(const char* name) {
        const std::string path = dir.file(name);
        ui.answer_file(path);
        entry(window, "S_GRD")->trigger();
        return path;
    }
};

}  // namespace

class eraser_window_test : public QObject {
    Q_OBJECT
  private slots:
    void cancelled_dialog_leaves_no_window() {
        QWidget owner;
        scripted_platform ui;
        ui.cancel_file();
        QVERIFY(open_eraser_window(&owner, ui) == nullptr);
        QVERIFY(owner.findChildren<eraser_window*>().isEmpty());
    }

    void values_above_360_leave_no_window() {
        QWidget owner;
        temp_dir dir;
        scripted_platform ui;
        ui.answer_file(dir.write("bad.grd", "DSAA\r\n2 2\r\n0 1\r\n0 1\r\n0 400\r\n1 2 3 400\r\n"));
        QVERIFY(open_eraser_window(&owner, ui) == nullptr);
        QCOMPARE(ui.messages().size(), std::size_t{1});
        QVERIFY(owner.findChildren<eraser_window*>().isEmpty());
    }

    void opens_the_sources_as_a_picture_with_its_menu() {
        opened_eraser eraser;
        QVERIFY(eraser.window != nullptr);
        QVERIFY(eraser.window->isVisible());
        QCOMPARE(eraser.window->objectName(), QString("frscroll"));
        QCOMPARE(eraser.window->windowTitle(), QString("sources.grd"));
        QCOMPARE(eraser.window->picture().size(), QSize(9, 6));
        QCOMPARE(eraser.window->header().zmin, 0.0);
        QCOMPARE(eraser.window->header().zmax, 360.0);
        auto* menu = eraser.window->findChild<QMenu*>("fich");
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->title(), QString("File"));
        QCOMPARE(entry(eraser.window, "S_GRD")->text(), QString("Save GRD"));
        QCOMPARE(entry(eraser.window, "ouvre")->text(), QString("Open"));
        QCOMPARE(entry(eraser.window, "QUIT")->text(), QString("Close"));

        const QImage& image = eraser.window->picture().persistent_image();
        QCOMPARE(image.pixel(centre_of(0, 0)), qRgb(255, 255, 255));  // no source
        QCOMPARE(image.pixel(centre_of(0, 1)), qRgb(0, 0, 255));      // 0 degrees
        QCOMPARE(image.pixel(centre_of(1, 1)), qRgb(253, 0, 2));      // 360 degrees
    }

    void left_erases_right_restores_and_saving_writes_the_codes() {
        opened_eraser eraser;
        QVERIFY(eraser.window != nullptr);
        QWidget* picture = eraser.picture();

        // Left button: white over the 90 cell and the 180 cell, from a corner pixel.
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(6, 3));
        QTest::mouseMove(picture, QPoint(8, 5));
        // A second stroke: one stroke from here would erase the cells between.
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(8, 5));
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(1, 0));
        QTest::mouseMove(picture, QPoint(1, 0));  // (0, 0) would mean the widget's middle
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(1, 0));
        QCOMPARE(picture->grab().toImage().pixel(centre_of(0, 2)), qRgb(255, 255, 255));
        // Right button: the 180 cell back to blue, which undoes its erasure.
        QTest::mousePress(picture, Qt::RightButton, {}, QPoint(2, 2));
        QTest::mouseMove(picture, QPoint(2, 2));
        QTest::mouseRelease(picture, Qt::RightButton, {}, QPoint(2, 2));
        const QImage& image = eraser.window->picture().persistent_image();
        QCOMPARE(image.pixel(centre_of(1, 0)), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(QPoint(0, 0)), qRgb(0, 0, 255));  // the whole block
        // Painting alone changes no code.
        QCOMPARE(eraser.window->grid().codes(0, 2), 90);

        const std::string path = eraser.save("erased.grd");
        QVERIFY(eraser.ui.messages().empty());
        grid_header saved;
        QCOMPARE(saved_codes(path, &saved), (std::vector<int>{-1, 0, -1, 180, 360, -1}));
        QCOMPARE(saved.zmin, -1.0);
        QCOMPARE(saved.zmax, 360.0);
        QCOMPARE(eraser.window->grid().codes(0, 2), -1);
        QCOMPARE(eraser.window->header().zmin, -1.0);
    }

    void both_buttons_paint_nothing_but_show_the_coordinates() {
        opened_eraser eraser;
        QVERIFY(eraser.window != nullptr);
        QWidget* picture = eraser.picture();
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mousePress(picture, Qt::RightButton, {}, QPoint(4, 4));
        QTest::mouseMove(picture, QPoint(4, 4));
        QCOMPARE(eraser.window->status_text(), QString("X: 108.3  Y: 201.7"));
        QTest::mouseRelease(picture, Qt::RightButton, {}, QPoint(4, 4));
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(eraser.window->picture().persistent_image().pixel(centre_of(0, 1)),
                 qRgb(0, 0, 255));

        // No button: only the read-out, at the centre of the north-east cell.
        QMouseEvent move(QEvent::MouseMove, QPointF(7.5, 1.5),
                         QPointF(picture->mapToGlobal(QPoint(7, 1))), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(picture, &move);
        QCOMPARE(eraser.window->status_text(), QString("X: 120.0  Y: 210.0"));

        const std::string path = eraser.save("unchanged.asc");
        QCOMPARE(read_bytes(path).substr(0, 5), std::string("ncols"));
        QCOMPARE(saved_codes(path).size(), std::size_t{6});
        QCOMPARE(eraser.window->grid().codes(0, 1), 0);
        QCOMPARE(eraser.window->grid().codes(1, 1), 360);
    }

    // A fast stroke: the pointer events come cells apart, and every cell the
    // stroke passes over is erased, at the zoom the window opened with.
    void a_stroke_erases_every_cell_between_pointer_events() {
        // 6 columns, 3 rows of sources, all at 90 degrees.
        const char* sources =
            "DSAA\r\n6 3\r\n0 5\r\n0 2\r\n90 90\r\n"
            "90 90 90 90 90 90\r\n90 90 90 90 90 90\r\n90 90 90 90 90 90\r\n";
        struct stroke_case {
            std::vector<QPointF> points;  // picture pixels; the first is the press
            std::vector<int> codes;       // saved, the southern row first
        };
        const stroke_case cases[] = {
            // Along the northern row in two events.
            {{{1, 1}, {16, 1}},
             {90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, -1, -1, -1, -1, -1, -1}},
            // Down the diagonal from the north-west corner in one event.
            {{{1, 1}, {7, 7}},
             {90, 90, -1, 90, 90, 90, 90, -1, 90, 90, 90, 90, -1, 90, 90, 90, 90, 90}},
            // A press alone erases nothing.
            {{{1, 1}}, {90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90}},
        };
        for (const stroke_case& c : cases) {
            opened_eraser eraser(sources, false);
            QVERIFY(eraser.window != nullptr);
            QVERIFY(eraser.window->zoom() > 1);  // fitted: a small grid is enlarged
            picture_box& picture = eraser.window->picture();
            auto at = [&](QPointF p) { return picture.control_at(p).toPoint(); };
            QTest::mousePress(&picture, Qt::LeftButton, {}, at(c.points.front()));
            for (std::size_t i = 1; i < c.points.size(); ++i)
                QTest::mouseMove(&picture, at(c.points[i]));
            QTest::mouseRelease(&picture, Qt::LeftButton, {}, at(c.points.back()));
            QCOMPARE(saved_codes(eraser.save("erased.grd")), c.codes);
        }
    }

    void a_new_stroke_does_not_join_the_last_one() {
        opened_eraser eraser;
        QVERIFY(eraser.window != nullptr);
        QWidget* picture = eraser.picture();
        // The 90 cell, released, then the 180 cell: the 0 and 360 cells between stay.
        QTest::mousePress(picture, Qt::LeftButton, {}, centre_of(0, 2));
        QTest::mouseMove(picture, centre_of(0, 2));
        QTest::mouseRelease(picture, Qt::LeftButton, {}, centre_of(0, 2));
        QTest::mousePress(picture, Qt::LeftButton, {}, centre_of(1, 0));
        QTest::mouseMove(picture, centre_of(1, 0));
        QTest::mouseRelease(picture, Qt::LeftButton, {}, centre_of(1, 0));
        // Right after left: the blue stroke starts afresh as well.
        QTest::mousePress(picture, Qt::RightButton, {}, centre_of(1, 1));
        QTest::mouseMove(picture, centre_of(1, 1));
        QTest::mouseRelease(picture, Qt::RightButton, {}, centre_of(1, 1));
        QCOMPARE(saved_codes(eraser.save("erased.grd")),
                 (std::vector<int>{-1, 0, -1, -1, 360, -1}));
    }

    void saving_brings_the_eraser_back_to_the_front() {
        opened_eraser eraser;
        QVERIFY(eraser.window != nullptr);
        eraser.owner.show();
        // The file dialog, owned by the main window, leaves that one active.
        eraser.owner.activateWindow();
        QTRY_VERIFY(eraser.owner.isActiveWindow());
        static_cast<void>(eraser.save("erased.grd"));
        QTRY_VERIFY(eraser.window->isActiveWindow());
    }

    void erasing_a_cell_without_source_keeps_it_without_source() {
        opened_eraser eraser;
        QVERIFY(eraser.window != nullptr);
        // The south-west cell has no source: painting it white leaves it -1,
        // and painting it blue does not make it a source.
        QTest::mousePress(eraser.picture(), Qt::RightButton, {}, centre_of(0, 0));
        QTest::mouseMove(eraser.picture(), centre_of(0, 0));
        QTest::mouseRelease(eraser.picture(), Qt::RightButton, {}, centre_of(0, 0));
        const std::string path = eraser.save("kept.grd");
        QCOMPARE(saved_codes(path), (std::vector<int>{-1, 0, 90, 180, 360, -1}));
    }

    void cancelled_save_keeps_the_erasure_in_the_window() {
        opened_eraser eraser;
        QVERIFY(eraser.window != nullptr);
        QTest::mousePress(eraser.picture(), Qt::LeftButton, {}, centre_of(1, 1));
        QTest::mouseMove(eraser.picture(), centre_of(1, 1));
        QTest::mouseRelease(eraser.picture(), Qt::LeftButton, {}, centre_of(1, 1));
        eraser.ui.cancel_file();
        entry(eraser.window, "S_GRD")->trigger();
        QCOMPARE(eraser.window->grid().codes(1, 1), -1);
        QVERIFY(eraser.window->isVisible());
    }

    void open_makes_a_further_window_and_close_closes_this_one() {
        opened_eraser eraser;
        QVERIFY(eraser.window != nullptr);
        QPointer<eraser_window> first = eraser.window;
        eraser.ui.answer_file(eraser.dir.write("other.grd", sources_grd));
        entry(first, "ouvre")->trigger();
        const QList<eraser_window*> windows = eraser.owner.findChildren<eraser_window*>();
        QCOMPARE(windows.size(), 2);
        eraser_window* second = windows[0] == first ? windows[1] : windows[0];
        QCOMPARE(second->windowTitle(), QString("other.grd"));
        QVERIFY(first->isVisible());

        entry(first, "QUIT")->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QVERIFY(second->isVisible());
    }

    // Closing with erasures not yet saved: the question's answer decides.
    void closing_with_unsaved_erasures_asks_first() {
        struct answer_case {
            question_answer answer;
            bool save_chosen;  // Yes: the save dialog is answered (else cancelled)
            bool closed;
        };
        const answer_case cases[] = {
            {question_answer::cancel, false, false},
            {question_answer::no, false, true},
            {question_answer::yes, true, true},
            {question_answer::yes, false, false},
        };
        for (const answer_case& c : cases) {
            opened_eraser eraser;
            QVERIFY(eraser.window != nullptr);
            QPointer<eraser_window> window = eraser.window;
            QTest::mousePress(eraser.picture(), Qt::LeftButton, {}, centre_of(1, 1));
            QTest::mouseMove(eraser.picture(), centre_of(1, 1));
            QTest::mouseRelease(eraser.picture(), Qt::LeftButton, {}, centre_of(1, 1));
            eraser.ui.clear();
            eraser.ui.answer_question(c.answer);
            const std::string path = eraser.dir.file("erased.grd");
            if (c.save_chosen) eraser.ui.answer_file(path);
            entry(window, "QUIT")->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(eraser.ui.question_texts(),
                     std::vector<std::string>{unsaved_erasures_question});
            QCOMPARE(window.isNull(), c.closed);
            QCOMPARE(std::filesystem::exists(path), c.save_chosen);
            if (c.save_chosen)
                QCOMPARE(saved_codes(path), (std::vector<int>{-1, 0, 90, 180, -1, -1}));
        }
    }

    void closing_untouched_or_saved_asks_nothing() {
        for (const bool paint_and_save : {false, true}) {
            opened_eraser eraser;
            QPointer<eraser_window> window = eraser.window;
            if (paint_and_save) {
                QTest::mousePress(eraser.picture(), Qt::LeftButton, {}, centre_of(1, 1));
                QTest::mouseMove(eraser.picture(), centre_of(1, 1));
                QTest::mouseRelease(eraser.picture(), Qt::LeftButton, {}, centre_of(1, 1));
                static_cast<void>(eraser.save("erased.grd"));
            }
            entry(window, "QUIT")->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(window.isNull());
            QVERIFY(eraser.ui.question_texts().empty());
        }
    }
};

QTEST_MAIN(eraser_window_test)
#include "eraser_window_test.moc"
