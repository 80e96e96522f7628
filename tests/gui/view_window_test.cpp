// The view window under the offscreen platform, its dialogs answered by the
// scripted platform.
#include "gui/view_window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

#include "gui/grid_picture.h"
#include "gui/value_legend.h"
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
    // The header gives the counts, then the x, y and z limits, with nodes 1 apart. The upper z
    // limit is nrows, one more than the largest value written: ramp_grd(1400, 2) declares 0 to 2
    // but holds 0 and 1.
    std::string text = "DSAA\r\n" + std::to_string(ncols) + " " + std::to_string(nrows) + "\r\n0 " +
                       std::to_string(ncols - 1) + "\r\n0 " + std::to_string(nrows - 1) + "\r\n0 " +
                       std::to_string(nrows) + "\r\n";
    for (int r = 0; r < nrows; ++r) {
        // A cell's value is its row number, and the first row written is the southern one, so
        // values rise northwards.
        for (int c = 0; c < ncols; ++c) text += std::to_string(r) + " ";
        text += "\r\n";
    }
    return text;
}

// Reads back the picture's pixel values, addressed as (x, y) with y counted from the top. A
// nonzero status means failure and gives an empty array.
pixel_array shown(grid_scroll_window& window) {
    bitmap_description description;
    pixel_array pixels;
    const dib_status failed = get_dib_pixels_with_palette(window.picture(), description, pixels, 8);
    return failed ? pixel_array{} : pixels;
}

// Sends the move straight to the widget, so it is handled before this returns and the real cursor
// plays no part. The buttons are those held during the move; the button causing the event is none,
// as for any move.
void move_pointer(QWidget* widget, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// One notch is 120 units of angle delta, positive for up or left, so -1 scrolls down by one notch.
// With across set, the delta goes on the horizontal axis, as from a sideways wheel. The position
// is in the window's own coordinates.
void turn_wheel(QWidget* window, QPoint at, int notches, Qt::KeyboardModifiers modifiers,
                bool across = false) {
    const QPoint delta = across ? QPoint(120 * notches, 0) : QPoint(0, 120 * notches);
    QWheelEvent wheel(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), delta, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window, &wheel);
}

// Opens a viewer on the given grid text. The window is a child of owner and goes with it. It may
// be null, and frame() and bar() dereference it, so a test checks window before calling them.
struct opened_view {
    QWidget owner;
    temp_dir dir;
    scripted_platform ui;
    view_window* window = nullptr;
    explicit opened_view(const std::string& grid) {
        // The path has to be queued first, because open_view_window asks the platform for a file
        // as it runs.
        ui.answer_file(dir.write("dem.grd", grid));
        window = open_view_window(&owner, ui);
    }
    QWidget* frame() const { return window->findChild<QWidget*>("Frame1"); }
    QScrollBar* bar(const char* name) const { return window->findChild<QScrollBar*>(name); }
};

}  // namespace

// A typical slot writes a grid to a temporary directory, queues its path as the dialog's answer,
// opens the view and then inspects pixels, geometry or status texts. Each slot makes its own owner
// and platform, so queued answers and open windows do not carry over.
class view_window_test : public QObject {
    Q_OBJECT
  private slots:
    void cancelled_dialog_leaves_no_window() {
        QWidget owner;
        scripted_platform ui;
        ui.cancel_file();
        QVERIFY(open_view_window(&owner, ui) == nullptr);
        // A null result is not enough: a window made and then abandoned would still be found among
        // the owner's children.
        QVERIFY(owner.findChildren<view_window*>().isEmpty());
    }

    void missing_file_leaves_no_window() {
        QWidget owner;
        temp_dir dir;
        scripted_platform ui;
        // file() only names a path here; nothing is written, so the dialog returns a file that
        // does not exist.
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
        window->set_zoom(1);  // opened fitted; the picture itself is 3 pixels a cell
        // Two cells at 3 pixels each give 6 pixels along both sides.
        QCOMPARE(window->picture().size(), QSize(6, 6));
        // The last event is the end of progress, so loading closed its progress display and
        // reported nothing after it.
        QCOMPARE(ui.events().back().what, scripted_platform::event::kind::end_progress);

        // Row 0 (south) at the bottom: -1 white, 1 red; the north row the other way.
        const pixel_array pixels = shown(*window);
        // Cell c has its middle pixel at 3c + 1, so 1 and 4 are the centres of the two columns and
        // rows. The upper limit gives 253, while a cell at the lower limit gets 255, the white
        // entry.
        QCOMPARE(int(pixels(1, 4)), 255);
        QCOMPARE(int(pixels(4, 4)), 253);
        QCOMPARE(int(pixels(1, 1)), 253);
        QCOMPARE(int(pixels(4, 1)), 255);
        // QImage::pixel returns the colour rather than the index, so this checks the palette as
        // well as the scaling.
        QCOMPARE(window->picture().persistent_image().pixel(4, 4), qRgb(253, 0, 2));
    }

    void constant_grid_is_all_white() {
        QWidget owner;
        temp_dir dir;
        scripted_platform ui;
        // Both z limits are 7, so the range to scale by has zero width; every cell then counts as
        // the lower limit.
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
        // Taken before the zoom is set, which is fine because zooming changes the control's size
        // and not the picture's pixels.
        const pixel_array before = shown(*window);
        window->set_zoom(1);  // control pixels are picture pixels

        move_pointer(&window->picture(), QPoint(4, 1), Qt::NoButton);
        // Pixel 4 is a sixth of a cell left of column 1's centre (110), pixel
        // row 1 a sixth of a cell above the north row's centre (205).
        QCOMPARE(window->status_text(), QString("X: 108.3  Y: 205.8"));
        // The left button is held here, so a drag is shown to leave the picture alone too.
        move_pointer(&window->picture(), QPoint(1, 4), Qt::LeftButton);
        // Pixel 1 is a third of the way into column 0, a sixth of a cell left of its centre: 100 -
        // 10/6 = 98.3. Coordinates thus run on past the outermost centres. Likewise 200 + 5/6 =
        // 200.8.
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
        window->set_zoom(1);  // opened fitted, which needs no bars
        QCOMPARE(window->picture().size(), QSize(1200, 900));
        // There are 1440 twips to an inch. At 96 dots per inch that makes 15 per pixel, so 1200
        // pixels become 18000 twips.
        const double twips_per_pixel = 1440.0 / window->logicalDpiX();
        QCOMPARE(window->p_larg(), int(std::nearbyint(1200 * twips_per_pixel)));

        auto* hscroll = window->findChild<QScrollBar*>("HScroll1");
        auto* vscroll = window->findChild<QScrollBar*>("VScroll1");
        auto* frame = window->findChild<QWidget*>("Frame1");
        QVERIFY(hscroll && vscroll && frame);
        window->resize(500, 400);
        // Lets the pending resize and layout events run, so that the geometry read below is the
        // new one.
        QApplication::processEvents();
        QVERIFY(hscroll->isVisible());
        QVERIFY(vscroll->isVisible());
        // The range lets the far edge of the picture come into the frame.
        QVERIFY(hscroll->maximum() >= 1200 - frame->width());
        QVERIFY(hscroll->maximum() <= 1200 - frame->width() + 10);
        // Integer division plus one keeps the steps at 1 or more even for a tiny range. A maximum
        // of 700 would give a step of 71 and a page of 234.
        QCOMPARE(hscroll->singleStep(), hscroll->maximum() / 10 + 1);
        QCOMPARE(hscroll->pageStep(), hscroll->maximum() / 3 + 1);

        hscroll->setValue(150);
        vscroll->setValue(40);
        // The picture moves against the bars: a value of 150 puts its left edge 150 pixels left of
        // the frame's corner.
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
        window->set_zoom(1);
        QCOMPARE(window->picture().size(), QSize(4200, 6));
        const pixel_array pixels = shown(*window);
        // 1400 cells at 3 pixels make 4200. The pixels checked below are in the last column, so a
        // picture cut off at the right would fail.
        QCOMPARE(pixels.width(), 4200);
        // The value 1 is halfway up the range, and half of 253 is 126.5.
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
        // The view stays fitted here, so the bars are hidden; it is their geometry that is
        // checked, which has to be kept up to date all the same. The sizes both grow and shrink.
        for (const QSize size : {QSize(500, 400), QSize(700, 650), QSize(420, 300)}) {
            window->resize(size);
            QApplication::processEvents();
            const int status_top = window->statusBar()->geometry().top();
            // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
            // hence the + 1 here and below.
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
            // Each opening uses up one answer, so the path is queued again on every turn.
            ui.answer_file(path);
            view_window* window = open_view_window(&owner, ui);
            QVERIFY(window != nullptr);
            places << window->pos();
        }
        // Positions are compared with the first window's, so it does not matter where that one was
        // placed.
        QCOMPARE(places[1], places[0] + QPoint(30, 30));
        QCOMPARE(places[2], places[0] + QPoint(60, 60));
    }

    // Small grids and large ones alike open whole and as large as the frame
    // lets them, without bars, and follow the window's size until zoomed.
    void opens_fitted_to_its_frame() {
        // The shapes differ on purpose: a tiny square, a large wide grid and a tall one, so that
        // width is not the limiting side every time.
        for (const auto& [ncols, nrows] :
             {std::pair{2, 2}, std::pair{400, 300}, std::pair{30, 90}}) {
            opened_view view(ramp_grd(ncols, nrows));
            QVERIFY(view.window != nullptr);
            const QSize frame = view.frame()->size();
            // This local hides the helper function of the same name for the rest of the loop body.
            const QSize shown = view.window->picture().size();
            QVERIFY2(shown.width() <= frame.width() && shown.height() <= frame.height(),
                     qPrintable(QString("%1x%2").arg(ncols).arg(nrows)));
            // One side has to fill the frame exactly; the other may fall short, because the
            // proportions are kept.
            QVERIFY(shown.width() == frame.width() || shown.height() == frame.height());
            QCOMPARE(view.window->picture().pos(), QPoint(0, 0));
            QVERIFY(!view.bar("HScroll1")->isVisible() && !view.bar("VScroll1")->isVisible());
            // The picture itself keeps 3 pixels a cell.
            QCOMPARE(view.window->picture().persistent_image().size(), QSize(3 * ncols, 3 * nrows));

            // Both sides grow, so the picture has room to become larger whichever of them limits
            // it.
            view.window->resize(view.window->width() + 200, view.window->height() + 100);
            QApplication::processEvents();
            const QSize grown = view.window->picture().size();
            QVERIFY(grown.width() == view.frame()->width() ||
                    grown.height() == view.frame()->height());
            QVERIFY(grown.width() > shown.width());
        }
    }

    void ctrl_wheel_zooms_about_the_pointer_and_the_wheel_scrolls() {
        opened_view view(ramp_grd(40, 30));
        QVERIFY(view.window != nullptr);
        picture_box& picture = view.window->picture();
        const double fitted = view.window->zoom();
        // The picture pixel under the pointer stays under it.
        const QPoint at = view.frame()->mapTo(view.window, QPoint(60, 50));
        // The point is fixed in the frame. Subtracting the picture's position, which is negative
        // once scrolled, turns it into the control's coordinates, and picture_at() then undoes the
        // zoom.
        const QPointF under = picture.picture_at(QPointF(60, 50) - QPointF(picture.pos()));
        turn_wheel(view.window, at, 2, Qt::ControlModifier);
        // Each notch multiplies the zoom by 1.25, so two give 1.25 * 1.25 = 1.5625.
        QCOMPARE(view.window->zoom(), fitted * 1.5625);
        const QPointF now = picture.picture_at(QPointF(60, 50) - QPointF(picture.pos()));
        // A widget sits at whole screen pixels, so the point may shift by a fraction of a picture
        // pixel; 0.05 allows for that.
        QVERIFY(std::abs(now.x() - under.x()) < 0.05 && std::abs(now.y() - under.y()) < 0.05);
        QVERIFY(view.bar("HScroll1")->isVisible() && view.bar("VScroll1")->isVisible());

        // Without Ctrl the wheel scrolls, down and up, and across with Shift.
        QScrollBar* vscroll = view.bar("VScroll1");
        QScrollBar* hscroll = view.bar("HScroll1");
        const int top = vscroll->value();
        const int left = hscroll->value();
        turn_wheel(view.window, at, -1, Qt::NoModifier);
        QCOMPARE(view.window->zoom(), fitted * 1.5625);
        // A scroll bar clamps its value to its range, so a step near the end stops at the maximum.
        QCOMPARE(vscroll->value(), std::min(vscroll->maximum(), top + vscroll->singleStep()));
        QCOMPARE(picture.y(), -vscroll->value());
        turn_wheel(view.window, at, 1, Qt::NoModifier);
        QCOMPARE(vscroll->value(), top);
        // Shift redirects the vertical delta to the horizontal bar, whereas the call after next
        // sends a truly horizontal delta without Shift. Both paths have to move the same bar.
        turn_wheel(view.window, at, -1, Qt::ShiftModifier);
        QCOMPARE(hscroll->value(), std::min(hscroll->maximum(), left + hscroll->singleStep()));
        QCOMPARE(picture.x(), -hscroll->value());
        turn_wheel(view.window, at, 1, Qt::NoModifier, true);
        QCOMPARE(hscroll->value(), left);

        // Zoomed, the window no longer refits when it grows.
        const double zoomed = view.window->zoom();
        // Setting a zoom by hand ends the fitting, so the extra width has to leave the factor
        // unchanged.
        view.window->resize(view.window->width() + 100, view.window->height());
        QApplication::processEvents();
        QCOMPARE(view.window->zoom(), zoomed);
    }

    void keys_zoom_and_fit_again() {
        opened_view view(ramp_grd(40, 30));
        QVERIFY(view.window != nullptr);
        const double fitted = view.window->zoom();
        QTest::keyClick(view.window, Qt::Key_Plus);
        QCOMPARE(view.window->zoom(), fitted * 1.25);
        QTest::keyClick(view.window, Qt::Key_Minus);
        QTest::keyClick(view.window, Qt::Key_Minus);
        // One step in and two out leave one step below the fitted zoom. QCOMPARE compares doubles
        // with a relative tolerance, so rounding in the repeated steps does no harm.
        QCOMPARE(view.window->zoom(), fitted / 1.25);
        // Key 0 fits the picture again, which also puts it back at the frame's corner.
        QTest::keyClick(view.window, Qt::Key_0);
        QCOMPARE(view.window->zoom(), fitted);
        QCOMPARE(view.window->picture().pos(), QPoint(0, 0));
    }

    void pointer_shows_the_value_and_the_legend_the_range() {
        opened_view view(minus_plus_grd);
        QVERIFY(view.window != nullptr);
        QCOMPARE(view.window->legend().low_text(), QString("-1"));
        QCOMPARE(view.window->legend().high_text(), QString("1"));
        QVERIFY(view.window->legend().isVisible());
        // Zoomed, the control's positions are scaled back to cells: at ten
        // screen pixels a picture pixel, (15, 15) is the north-west cell's centre.
        picture_box& picture = view.window->picture();
        view.window->set_zoom(10);
        move_pointer(&picture, QPoint(15, 15), Qt::NoButton);
        // At zoom 10 a cell is 30 screen pixels wide. Position 15 is picture pixel 1.5, half a
        // cell in, so column 0; 45 is 1.5 cells in, the centre of column 1. The top row is the
        // north one, holding 1 and then -1.
        QCOMPARE(view.window->value_text(), QString("Value: 1"));
        QCOMPARE(view.window->status_text(), QString("X: 100.0  Y: 205.0"));
        move_pointer(&picture, QPoint(45, 15), Qt::NoButton);
        QCOMPARE(view.window->value_text(), QString("Value: -1"));
        QCOMPARE(view.window->status_text(), QString("X: 110.0  Y: 205.0"));
    }

    void owner_closes_every_viewer() {
        // On the heap, so that the test can delete it after the viewers are gone and not leave
        // that to the end of the scope.
        auto* owner = new QWidget;
        temp_dir dir;
        scripted_platform ui;
        const std::string path = dir.write("dem.grd", minus_plus_grd);
        // Two answers are queued up front, one for each opening below.
        ui.answer_file(path);
        ui.answer_file(path);
        // A QPointer turns null when its object is deleted, which is how the end of each window is
        // seen.
        QPointer<view_window> first = open_view_window(owner, ui);
        QPointer<view_window> second = open_view_window(owner, ui);
        QVERIFY(first && second && first != second);
        QCOMPARE(close_viewer_windows(owner), 2);
        // Closing hides the window at once, but the object still exists here; its deletion is only
        // posted.
        QVERIFY(!first->isVisible());
        // Deferred deletions normally wait for control to return to the event loop, so they are
        // delivered by name here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull() && second.isNull());
        delete owner;
    }
};

// As the test class is declared in this source file, its moc output has to be included after the
// class.
QTEST_MAIN(view_window_test)
#include "view_window_test.moc"
