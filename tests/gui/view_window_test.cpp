// The view window under the offscreen platform, its dialogs answered by the
// scripted platform.
#include "gui/view_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

#include "gui/grid_picture.h"
#include "platform/scripted_platform.h"
#include "support/temp_dir.h"
#include "viewers/pixel_packing.h"

using namespace velmora;

namespace {

// 2 columns, 2 rows holding -1 and 1; x from 100 by 10, y from 200 by 5.
constexpr const char* minus_plus_grd =
    "DSAA\r\n2 2\r\n100 110\r\n200 205\r\n-1 1\r\n-1 1\r\n1 -1\r\n";

// A grid of ncols x nrows cells with values rising along the rows.
std::string ramp_grd(int ncols, int nrows) {
    std::string text = "DSAA\r\n" + std::to_string(ncols) + " " + std::to_string(nrows) + "\r\n0 " +
                       std::to_string(ncols - 1) + "\r\n0 " + std::to_string(nrows - 1) + "\r\n0 " +
                       std::to_string(nrows) + "\r\n";
    for (int r = 0; r < nrows; ++r) {
        for (int c = 0; c < ncols; ++c) text += std::to_string(r) + " ";
        text += "\r\n";
    }
    return text;
}

pixel_array shown(grid_scroll_window& window) {
    bitmap_description description;
    pixel_array pixels;
    const dib_status failed = get_dib_pixels_with_palette(window.picture(), description, pixels, 8);
    return failed ? pixel_array{} : pixels;
}

void move_pointer(QWidget* widget, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

}  // namespace

class view_window_test : public QObject {
    Q_OBJECT
  private slots:
    void cancelled_dialog_leaves_no_window() {
        QWidget owner;
        scripted_platform ui;
        ui.cancel_file();
        QVERIFY(open_view_window(&owner, ui) == nullptr);
        QVERIFY(owner.findChildren<view_window*>().isEmpty());
    }

    void missing_file_leaves_no_window() {
        QWidget owner;
        temp_dir dir;
        scripted_platform ui;
        ui.answer_file(dir.file("nothing.asc"));
        QVERIFY(open_view_window(&owner, ui) == nullptr);
        QCOMPARE(ui.message_texts().size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(ui.message_texts()[0]),
                 QString::fromStdString(dir.file("nothing.asc") + " Does not exists!"));
        QVERIFY(owner.findChildren<view_window*>().isEmpty());
    }

    void shows_the_grid_scaled_between_its_limits() {
        QWidget owner;
        temp_dir dir;
        scripted_platform ui;
        ui.answer_file(dir.write("dem.grd", minus_plus_grd));
        view_window* window = open_view_window(&owner, ui);
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QCOMPARE(window->objectName(), QString("view1"));
        QCOMPARE(window->windowTitle(), QString("View: dem.grd"));
        QCOMPARE(window->picture().size(), QSize(6, 6));
        QCOMPARE(ui.events().back().what, scripted_platform::event::kind::end_progress);

        // Row 0 (south) at the bottom: -1 white, 1 red; the north row the other way.
        const pixel_array pixels = shown(*window);
        QCOMPARE(int(pixels(1, 4)), 255);
        QCOMPARE(int(pixels(4, 4)), 253);
        QCOMPARE(int(pixels(1, 1)), 253);
        QCOMPARE(int(pixels(4, 1)), 255);
        QCOMPARE(window->picture().persistent_image().pixel(4, 4), qRgb(253, 0, 2));
    }

    void constant_grid_is_all_white() {
        QWidget owner;
        temp_dir dir;
        scripted_platform ui;
        ui.answer_file(dir.write("flat.grd", "DSAA\r\n2 2\r\n0 1\r\n0 1\r\n7 7\r\n7 7 7 7\r\n"));
        view_window* window = open_view_window(&owner, ui);
        QVERIFY(window != nullptr);
        const pixel_array pixels = shown(*window);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) QCOMPARE(int(pixels(x, y)), 255);
    }

    void pointer_shows_map_coordinates_and_paints_nothing() {
        QWidget owner;
        temp_dir dir;
        scripted_platform ui;
        ui.answer_file(dir.write("dem.grd", minus_plus_grd));
        view_window* window = open_view_window(&owner, ui);
        QVERIFY(window != nullptr);
        const pixel_array before = shown(*window);

        move_pointer(&window->picture(), QPoint(4, 1), Qt::NoButton);
        // Pixel 4 is a sixth of a cell left of column 1's centre (110), pixel
        // row 1 a sixth of a cell above the north row's centre (205).
        QCOMPARE(window->status_text(), QString("X: 108.3  Y: 205.8"));
        move_pointer(&window->picture(), QPoint(1, 4), Qt::LeftButton);
        QCOMPARE(window->status_text(), QString("X: 98.3  Y: 200.8"));
        QVERIFY(shown(*window) == before);
    }

    void large_grid_scrolls_within_its_frame() {
        QWidget owner;
        temp_dir dir;
        scripted_platform ui;
        ui.answer_file(dir.write("big.grd", ramp_grd(400, 300)));
        view_window* window = open_view_window(&owner, ui);
        QVERIFY(window != nullptr);
        QCOMPARE(window->picture().size(), QSize(1200, 900));
        const double twips_per_pixel = 1440.0 / window->logicalDpiX();
        QCOMPARE(window->p_larg(), int(std::nearbyint(1200 * twips_per_pixel)));

        auto* hscroll = window->findChild<QScrollBar*>("HScroll1");
        auto* vscroll = window->findChild<QScrollBar*>("VScroll1");
        auto* frame = window->findChild<QWidget*>("Frame1");
        QVERIFY(hscroll && vscroll && frame);
        window->resize(500, 400);
        QApplication::processEvents();
        QVERIFY(hscroll->isVisible());
        QVERIFY(vscroll->isVisible());
        // The range lets the far edge of the picture come into the frame.
        QVERIFY(hscroll->maximum() >= 1200 - frame->width());
        QVERIFY(hscroll->maximum() <= 1200 - frame->width() + 10);
        QCOMPARE(hscroll->singleStep(), hscroll->maximum() / 10 + 1);
        QCOMPARE(hscroll->pageStep(), hscroll->maximum() / 3 + 1);

        hscroll->setValue(150);
        vscroll->setValue(40);
        QCOMPARE(window->picture().pos(), QPoint(-150, -40));

        // Grown beyond the picture the bars go and the picture is back at the corner.
        window->resize(1400, 1100);
        QApplication::processEvents();
        QVERIFY(!hscroll->isVisible());
        QVERIFY(!vscroll->isVisible());
        QCOMPARE(window->picture().pos(), QPoint(0, 0));
    }

    void grid_wider_than_4092_pixels_is_shown_in_full() {
        QWidget owner;
        temp_dir dir;
        scripted_platform ui;
        ui.answer_file(dir.write("wide.grd", ramp_grd(1400, 2)));
        view_window* window = open_view_window(&owner, ui);
        QVERIFY(window != nullptr);
        QCOMPARE(window->picture().size(), QSize(4200, 6));
        const pixel_array pixels = shown(*window);
        QCOMPARE(pixels.width(), 4200);
        QCOMPARE(int(pixels(4199, 1)), 126);  // the north row: 1 of 0 ... 2, 126.5 to even
        QCOMPARE(int(pixels(4199, 4)), 255);  // the south row, zmin
    }

    void frame_and_bars_reach_down_to_the_status_bar() {
        QWidget owner;
        temp_dir dir;
        scripted_platform ui;
        ui.answer_file(dir.write("big.grd", ramp_grd(400, 300)));
        view_window* window = open_view_window(&owner, ui);
        QVERIFY(window != nullptr);
        auto* hscroll = window->findChild<QScrollBar*>("HScroll1");
        auto* vscroll = window->findChild<QScrollBar*>("VScroll1");
        auto* frame = window->findChild<QWidget*>("Frame1");
        for (const QSize size : {QSize(500, 400), QSize(700, 650), QSize(420, 300)}) {
            window->resize(size);
            QApplication::processEvents();
            const int status_top = window->statusBar()->geometry().top();
            const int client_bottom = window->centralWidget()->geometry().bottom() + 1;
            QCOMPARE(client_bottom, status_top);
            // In the client's own coordinates: the horizontal bar ends where
            // the client does, the vertical bar and the frame end above it.
            const int client_height = window->centralWidget()->height();
            QCOMPARE(hscroll->geometry().bottom() + 1, client_height);
            QCOMPARE(vscroll->geometry().bottom() + 1, hscroll->geometry().top());
            QVERIFY(frame->geometry().bottom() < hscroll->geometry().top());
            QVERIFY(hscroll->geometry().top() - frame->geometry().bottom() <= 8);
        }
    }

    void a_further_viewer_opens_offset_from_the_one_before() {
        QWidget owner;
        temp_dir dir;
        scripted_platform ui;
        const std::string path = dir.write("dem.grd", minus_plus_grd);
        QList<QPoint> places;
        for (int i = 0; i < 3; ++i) {
            ui.answer_file(path);
            view_window* window = open_view_window(&owner, ui);
            QVERIFY(window != nullptr);
            places << window->pos();
        }
        QCOMPARE(places[1], places[0] + QPoint(30, 30));
        QCOMPARE(places[2], places[0] + QPoint(60, 60));
    }

    void owner_closes_every_viewer() {
        auto* owner = new QWidget;
        temp_dir dir;
        scripted_platform ui;
        const std::string path = dir.write("dem.grd", minus_plus_grd);
        ui.answer_file(path);
        ui.answer_file(path);
        QPointer<view_window> first = open_view_window(owner, ui);
        QPointer<view_window> second = open_view_window(owner, ui);
        QVERIFY(first && second && first != second);
        QCOMPARE(close_viewer_windows(owner), 2);
        QVERIFY(!first->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull() && second.isNull());
        delete owner;
    }
};

QTEST_MAIN(view_window_test)
#include "view_window_test.moc"
