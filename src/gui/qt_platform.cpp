#include "qt_platform.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QStringList>

#include "input_blocker.h"
#include "qt_file_filter.h"
#include "qt_text.h"

namespace velmora {

namespace {

// Long work repaints the window between grid rows; a few dozen repaints a
// second keep it alive without slowing the work down.
constexpr auto paint_interval = std::chrono::milliseconds(40);

QMessageBox::Icon qt_icon(message_icon icon) {
    switch (icon) {
        case message_icon::critical:
            return QMessageBox::Critical;
        case message_icon::exclamation:
            return QMessageBox::Warning;
        case message_icon::information:
            return QMessageBox::Information;
        case message_icon::question:
            return QMessageBox::Question;
        case message_icon::none:
            break;
    }
    return QMessageBox::NoIcon;
}

QString title_or_application(const std::string& title) {
    return QString::fromStdString(title.empty() ? application_title : title);
}

}  // namespace

qt_platform::qt_platform(QWidget* owner, QProgressBar* gauge, QLabel* status_panel,
                         input_blocker* blocker, QAbstractButton* stop_button)
    : owner_(owner),
      gauge_(gauge),
      status_panel_(status_panel),
      blocker_(blocker),
      stop_button_(stop_button) {}

qt_platform::~qt_platform() = default;

void qt_platform::show_message(const std::string& text, message_icon icon,
                               const std::string& title) {
    QMessageBox box(qt_icon(icon), title_or_application(title), qt_lines(text), QMessageBox::Ok,
                    front_window());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

question_answer qt_platform::ask_yes_no_cancel(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, title_or_application(title), qt_lines(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, front_window());
    box.setObjectName(QStringLiteral("unsaved_question"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return question_answer::yes;
        case QMessageBox::No:
            return question_answer::no;
        default:
            return question_answer::cancel;
    }
}

QWidget* qt_platform::front_window() const {
    // A box belongs over the window the user works in (the Validate window,
    // say), not behind it over the main window.
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && owner_ != nullptr && active != owner_ &&
        (active->parentWidget() == owner_ || owner_->isAncestorOf(active)))
        return active;
    return owner_;
}

QFileDialog& qt_platform::common_dialog() {
    if (dialog_.isNull()) {
        dialog_ = new QFileDialog(owner_);
        dialog_->setObjectName(QStringLiteral("dlgCommonDialog"));
        // Qt's own dialog applies the default extension before it checks for
        // an existing file, so the overwrite warning names the real file.
        dialog_->setOption(QFileDialog::DontUseNativeDialog);
        dialog_->setWindowModality(Qt::ApplicationModal);
    }
    return *dialog_;
}

file_choice qt_platform::ask_file(const file_request& request) {
    // A dialog that proposes no file starts with none: the last file another
    // dialog chose (a DEM just viewed) must never stand ready to be
    // overwritten by Return. Only its folder is kept.
    if (request.proposed_name.empty() && !dialog_.isNull()) {
        const QString folder = dialog_->directory().absolutePath();
        delete dialog_.data();
        common_dialog().setDirectory(folder);
    }
    QFileDialog& dialog = common_dialog();
    const bool saving = request.mode == 2;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog also returns a typed name that does not exist: the
    // command reports it in its own words.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !saving);
    // Open dialogs list every grid file first; a save dialog keeps the
    // command's own filters, whose first names the format proposed.
    const QStringList filters = with_geotiff_filter(qt_name_filters(request.filter));
    const QStringList shown = saving ? filters : with_all_grid_files_first(filters);
    dialog.setNameFilters(shown);
    // The filter that lists the proposed file comes first: a project's .asc
    // grids are not hidden behind a "*.grd" filter.
    const QString listing = filter_listing(shown, QString::fromStdString(request.proposed_name));
    if (!listing.isEmpty()) dialog.selectNameFilter(listing);
    dialog.setWindowTitle(QString::fromStdString(request.title));
    dialog.setDefaultSuffix(QString::fromStdString(request.default_extension));
    // A proposed full path also opens the dialog in that file's folder.
    dialog.selectFile(QString::fromStdString(request.proposed_name));

    const int answer = dialog.exec();
    // Return in the file name box closes the dialog but not the completer's
    // list that may be showing: it would stay on screen and keep the keys.
    for (QCompleter* completer : dialog.findChildren<QCompleter*>())
        if (completer->popup() != nullptr) completer->popup()->hide();
    if (answer != QDialog::Accepted) return {file_choice::outcome::cancelled, {}, {}};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return {file_choice::outcome::cancelled, {}, {}};
    QString path = chosen.front();
    // An open dialog takes a typed name without extension as given when that
    // file exists, else as the name with the default extension.
    if (saving || !QFileInfo::exists(path))
        path = with_default_extension(path, request.default_extension);
    return {file_choice::outcome::chosen, QDir::toNativeSeparators(path).toStdString(), {}};
}

std::optional<std::string> qt_platform::input_box(const std::string& prompt,
                                                  const std::string& title,
                                                  const std::string& default_text) {
    bool accepted = false;
    const QString answer =
        QInputDialog::getText(owner_, title_or_application(title), qt_lines(prompt),
                              QLineEdit::Normal, QString::fromStdString(default_text), &accepted);
    if (!accepted) return std::nullopt;
    return answer.toStdString();
}

bool qt_platform::file_exists(const std::string& path) {
    if (path.empty()) return false;
    return QFileInfo(QString::fromStdString(path)).isFile();
}

void qt_platform::show_progress(const std::string& text, int position, bool visible) {
    if (!working_) {  // a new work: the last one's warnings are done with
        warnings_.clear();
        show_warnings();
    }
    working_ = true;
    if (status_panel_) status_panel_->setText(QString::fromStdString(text));
    if (gauge_) {
        gauge_->setValue(position);
        gauge_->setVisible(visible);
    }
    if (stop_button_) stop_button_->setVisible(visible && blocker_ && blocker_->active());
    keep_alive();
}

void qt_platform::keep_alive() {
    paint_now();
    if (blocker_ && blocker_->take_stop_request()) throw work_stopped{};
}

void qt_platform::end_progress() {
    if (gauge_) {
        gauge_->setValue(0);
        gauge_->setVisible(false);
    }
    if (stop_button_) stop_button_->setVisible(false);
    working_ = false;
    if (status_panel_) {
        status_panel_->clear();
        status_panel_->setToolTip(QString());
    }
    show_warnings();
}

void qt_platform::show_warning(const std::string& text) {
    warnings_.push_back(warning_line(text));
    show_warnings();
}

void qt_platform::set_warning_panel(QLabel* panel) {
    warning_panel_ = panel;
    show_warnings();
}

void qt_platform::show_warnings() {
    QStringList lines;
    for (const std::string& w : warnings_) lines << QString::fromStdString(w);
    QLabel* panel = warning_panel_ ? warning_panel_.data() : status_panel_.data();
    if (warning_panel_) {
        warning_panel_->setVisible(!lines.isEmpty());
    } else if (lines.isEmpty() || working_) {
        return;  // the status panel shows the work's progress meanwhile
    }
    if (panel == nullptr) return;
    panel->setText(lines.join(QStringLiteral("  ")));
    panel->setToolTip(lines.join(QLatin1Char('\n')));
}

void qt_platform::paint_now() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_paint_ < paint_interval) return;
    last_paint_ = now;
    // Within a command the blocker sorts the user's input: a stop request is
    // taken, the rest thrown away. Outside one, paint and timer events only:
    // clicks and keys wait until the work has ended.
    const bool sorted = blocker_ && blocker_->active();
    QCoreApplication::processEvents(sorted ? QEventLoop::AllEvents
                                           : QEventLoop::ExcludeUserInputEvents);
}

}  // namespace velmora
