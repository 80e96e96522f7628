// The main window as a desktop window: its width, title, drops and start.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include "commands/unsaved_project.h"
#include "file_pickers.h"
#include "frm_main.h"
#include "main_window_layout.h"
#include "path_label.h"
#include "recent_projects.h"
#include "twips.h"
#include "window_settings.h"

namespace velmora {

namespace {

// The controls that take the window's extra width, and those that move with
// the right end of the path fields.
constexpr const char* widened[] = {"name_mnt_file", "Name_source_file", "Name_output_file",
                                   "comment_txt",   "tbToolBar",        "sbStatusBar"};
// These names serve both as object names for findChild and as keys for place_of, so a renamed
// widget needs its new name here and in the layout.
constexpr const char* shifted[] = {"button_mnt_file", "button_source_file", "Button_output_file",
                                   "coordinate_system"};

QString local_file_of(const QMimeData* data) {
    // Two files at once, plain text or a web address give an empty path, which both drag handlers
    // take as a refusal.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

bool is_project_file(const QString& path) {
    // Looks at the text after the last dot: "Alpine.PRC" is a project, "alpine.prc.bak" is not and
    // would be taken as a grid.
    return QFileInfo(path).suffix().compare(QStringLiteral("prc"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void frmmain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    stretch_controls();
}

void frmmain::stretch_controls() {
    QWidget* client = centralWidget();
    if (client == nullptr) return;
    const double dpi = logical_dpi(this);
    // With a laid-out width of 600 pixels, a client 750 wide gives 150 extra: the fields grow by
    // 150 and their buttons move right by 150. A client 500 wide gives 0, so the controls keep
    // their laid-out size and are cut off, not squeezed.
    const int extra = std::max(0, client->width() - to_pixels(main_client_area, dpi).width());
    for (const char* name : widened) {
        auto* widget = client->findChild<QWidget*>(QString::fromLatin1(name));
        if (widget == nullptr) continue;
        // Starts from the laid-out place and not from the present geometry, so repeated resizes do
        // not add up.
        QRect r = to_pixels(place_of(name), dpi);
        r.setWidth(r.width() + extra);
        widget->setGeometry(r);
    }
    for (const char* name : shifted) {
        auto* widget = client->findChild<QWidget*>(QString::fromLatin1(name));
        if (widget != nullptr)
            widget->setGeometry(to_pixels(place_of(name), dpi).translated(extra, 0));
    }
}

void frmmain::update_title() {
    const std::string& project = state_.parameters.project_file_name;
    if (project.empty()) {
        setWindowTitle(QString::fromLatin1(application_title));
        return;
    }
    // Overwrites state_.fields with what the widgets show, so code that changed state_.fields must
    // call show_fields before it comes here.
    read_fields();
    setWindowTitle(QFileInfo(QString::fromStdString(project)).fileName() +
                   QStringLiteral("[*] \u2014 ") + QString::fromLatin1(application_title));
    // Qt puts the star where the title holds "[*]" while this flag is set, and shows nothing there
    // otherwise.
    setWindowModified(project_changed(state_));
}

void frmmain::set_fields_enabled(bool enabled) {
    // Direct children are enough, as Qt disables what lies inside a disabled widget. Enabling
    // ignores how a child stood before, so a field that has to stay grey must be greyed again
    // after this call.
    for (QWidget* child : centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == gauge1_ || child == stop_run_ || child == sbStatusBar_) continue;
        child->setEnabled(enabled);
    }
}

void frmmain::dragEnterEvent(QDragEnterEvent* event) {
    // Unless the drag is accepted here, Qt delivers no drop to the window.
    if (!local_file_of(event->mimeData()).isEmpty() && !blocker_.active())
        event->acceptProposedAction();
}

void frmmain::dropEvent(QDropEvent* event) {
    const QString path = local_file_of(event->mimeData());
    // Asked again because a command may have begun since the drag entered.
    if (path.isEmpty() || blocker_.active()) return;
    event->acceptProposedAction();
    if (is_project_file(path)) {
        open_project_file(path.toStdString());
        return;
    }
    // The field row under the drop: below the source field's caption the
    // sources, below the output's the output, else the DEM.
    const double dpi = logical_dpi(this);
    // The drop comes in window coordinates, while the captions are placed within the central
    // widget, which lies below the menu bar.
    const int y = centralWidget()->mapFrom(this, event->position().toPoint()).y();
    const std::string file = path.toStdString();
    run_command([this, y, dpi, &file] {
        // The captions are tested from the lowest up. With tops at 100 (Label2), 200 (Label3) and
        // 300 (Label7), a drop at 50 sets the DEM, 150 the sources, 250 the output, and 350
        // changes nothing.
        if (y >= to_pixels(place_of("Label7"), dpi).top()) return;
        if (y >= to_pixels(place_of("Label3"), dpi).top()) {
            // The three are set together: commands take the file from parameters, while the window
            // shows the one in fields.
            state_.parameters.output_file_name = file;
            state_.parameters.paths_as_read.output = picked_spelling(state_, file);
            state_.fields.Name_output_file = file;
        } else if (y >= to_pixels(place_of("Label2"), dpi).top()) {
            state_.parameters.source_file_name = file;
            state_.parameters.paths_as_read.source = picked_spelling(state_, file);
            state_.fields.Name_source_file = file;
        } else {
            state_.parameters.dem_file_name = file;
            state_.parameters.paths_as_read.dem = picked_spelling(state_, file);
            state_.fields.name_mnt_file = file;
        }
    });
}

void frmmain::restore_window_place() {
    QSettings store(QString::fromLatin1(settings_application),
                    QString::fromLatin1(settings_application));
    store.beginGroup(QString::fromLatin1(settings_section));
    bool ok_left = false, ok_top = false, ok_width = false;
    const double left = store.value(QStringLiteral("MainLeft")).toString().toDouble(&ok_left);
    const double top = store.value(QStringLiteral("MainTop")).toString().toDouble(&ok_top);
    const double width = store.value(QStringLiteral("MainWidth")).toString().toDouble(&ok_width);
    store.endGroup();
    // A missing or unreadable number leaves its flag false. The corner needs both its numbers; the
    // width is optional.
    if (!ok_left || !ok_top) return;
    const double dpi = logical_dpi(this);
    // A twip is 1/1440 inch, so a stored 1440 becomes 96 pixels at 96 dpi and 144 at 144 dpi.
    const QPoint corner(twips_to_pixels(left, dpi), twips_to_pixels(top, dpi));
    // A place on a screen no longer there would hide the window.
    QScreen* screen = QGuiApplication::screenAt(corner + QPoint(20, 20));
    // The point tested lies 20 pixels inside the corner, so on a screen starting at (0, 0) a
    // window left at (-10, -10) is still put back.
    if (screen == nullptr) return;
    // The height is not stored and stays as it is; a stored width below the minimum is raised to
    // it.
    if (ok_width)
        resize(std::max(minimumSizeHint().width(), twips_to_pixels(width, dpi)), height());
    move(corner);
}

void frmmain::show_status(const QString& text) { status_panel_->setText(text); }

void frmmain::offer_last_project() {
    const QStringList recent = read_recent_projects();
    // Only the first entry is considered: if its file is gone, the next one is not offered in its
    // place.
    if (recent.isEmpty() || !QFileInfo::exists(recent.front())) return;
    status_panel_->setText(QStringLiteral("Ctrl+1 opens the last project, ") +
                           QFileInfo(recent.front()).fileName());
}

}  // namespace velmora
