/*
 * Shows a source-point grid as a picture that the pointer paints on; the picture itself holds the
 * edits until they are saved. load keeps the header and grid and draws them, the pointer handlers
 * paint blocks into the picture, and save_grd reads its pixels back and passes them on with the
 * header and grid. unsaved_erasures_ ties these together: painting sets it, a written save clears
 * it, and closing asks only while it is set.
 */
#include "gui/eraser_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "gui/grid_picture.h"
#include "viewers/eraser_painting.h"
#include "viewers/pointer_readout.h"
#include "viewers/viewer_files.h"

namespace velmora {

namespace {
QAction* add_entry(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    return action;
}
}  // namespace

eraser_window::eraser_window(QWidget* owner, platform& ui)
    : grid_scroll_window(owner, ui, "frscroll") {
    QMenu* file = menuBar()->addMenu("File");
    file->setObjectName("fich");
    connect(add_entry(file, "S_GRD", "Save GRD"), &QAction::triggered, this,
            &eraser_window::save_grd);
    connect(add_entry(file, "ouvre", "Open"), &QAction::triggered, this,
            &eraser_window::open_another);
    connect(add_entry(file, "QUIT", "Close"), &QAction::triggered, this, &QWidget::close);
}

bool eraser_window::load() {
    begin_loading();
    std::optional<source_points> opened = open_source_points(ui_);
    if (!opened) {
        fail_loading();
        return false;
    }
    // Kept beyond the drawing: the pointer readout needs the header, and saving needs both.
    header_ = opened->header;
    grid_ = std::move(opened->grid);
    setWindowTitle(QString::fromStdString(opened->title));
    if (!show_picture(render_codes(header_, grid_.codes))) {
        fail_loading();
        return false;
    }
    return true;
}

void eraser_window::pointer_pressed(QPointF position, int buttons) {
    // A stroke starts at the block under the button; painting waits for the
    // first move.
    stroke_end_.reset();
    if (paint_index_for(buttons)) stroke_end_ = block_corner(position.x(), position.y());
}

void eraser_window::pointer_moved(QPointF position, int buttons) {
    if (const std::optional<std::uint8_t> index = paint_index_for(buttons)) {
        const pixel_point corner = block_corner(position.x(), position.y());
        const rgb_quad colour = viewer_palette()[*index];
        // Whole blocks, so that their centre pixels, which saving reads, are reached.
        for (const pixel_point block : blocks_along(stroke_end_.value_or(corner), corner))
            picture().fill_block(QRect(block.x, block.y, pixels_per_cell, pixels_per_cell),
                                 qRgb(colour.red, colour.green, colour.blue));
        // Set by any painting move, blue ones included, without checking whether a pixel changed
        // colour.
        unsaved_erasures_ = true;
        // The next move goes on from this block, so a fast pointer leaves no gap between two
        // events.
        stroke_end_ = corner;
    }
    set_status_text(pointer_readout(header_, position.x(), position.y()));
}

bool eraser_window::save_grd() {
    bitmap_description read_description;
    pixel_array read_back;
    // The result holds a value only on failure; returning here leaves the erasures marked unsaved.
    if (const dib_status failed =
            get_dib_pixels_with_palette(picture(), read_description, read_back, 8)) {
        ui_.show_message(describe(*failed), message_icon::critical);
        return false;
    }
    const bool written = save_erased_grid(ui_, header_, grid_, read_back);
    // A save that wrote nothing leaves the mark set, so that closing still asks.
    if (written) unsaved_erasures_ = false;
    // The file dialog hands the focus back to the main window, its owner's
    // owner; the eraser the user saved from comes back to the front.
    raise();
    activateWindow();
    return written;
}

bool eraser_window::may_drop_erasures() {
    if (!unsaved_erasures_) return true;
    const question_answer answer = ui_.ask_yes_no_cancel(unsaved_erasures_question);
    if (answer == question_answer::cancel || (answer == question_answer::yes && !save_grd()))
        return false;
    return true;
}

void eraser_window::closeEvent(QCloseEvent* event) {
    // An ignored close event keeps the window open, and the base class does not see it.
    if (!may_drop_erasures()) {
        event->ignore();
        return;
    }
    grid_scroll_window::closeEvent(event);
}

// The new window gets this window's owner as its own, not this window, so it can outlive this one.
void eraser_window::open_another() { open_eraser_window(parentWidget(), ui_); }

eraser_window* open_eraser_window(QWidget* owner, platform& ui) {
    return open_grid_scroll_window<eraser_window>(owner, ui);
}

}  // namespace velmora
