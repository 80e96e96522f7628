/*
 * Compares the project's results with mapped events over a range of cone slopes, and shows the
 * scores as a summary, a plot and a table. Compute checks the inputs, runs the validation through
 * the main window and stores a successful result in outcome_. Showing, saving and taking over the
 * best slope all read that stored result, so their buttons stay disabled until the first success.
 * Messages and file dialogs go through the main window's platform object.
 */
#include "gui/validation_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "frm_main.h"
#include "grids/number_text.h"
#include "maps/validation_plot.h"
#include "platform/same_file.h"
#include "project/text_file.h"
#include "prompts/project_prompts.h"
#include "tools/validation_text.h"

namespace velmora {

namespace {

constexpr const char* events_filter =
    "Mapped events (*.gpkg *.shp *.geojson *.json *.asc *.grd *.tif)|*.gpkg;*.shp;*.geojson;"
    "*.json;*.asc;*.grd;*.tif|All files (*.*)|*.*";

// Ten significant digits without trailing zeros: 20.5 stays "20.5", and tiny rounding errors from
// adding up steps do not show.
QString slope_text(double slope) { return QString::number(slope, 'g', 10); }

// As the window writes a cone slope (one decimal), unless the slope needs more.
std::string cone_slope_text(double slope) {
    // The short form is used only if it reads back as the same number: 27.5 gives "27.5" and 30
    // gives "30.0", but 27.25 does not survive one decimal and is written in full.
    const std::string one_decimal = format_pattern(slope, "0.0");
    return std::stod(one_decimal) == slope ? one_decimal : slope_text(slope).toStdString();
}

}  // namespace

validation_window::validation_window(frmmain& owner) : QWidget(&owner, Qt::Window), owner_(owner) {
    setObjectName(QStringLiteral("validation_window"));
    setWindowTitle(QStringLiteral("Validate against mapped events"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Here edit refers to a member pointer, so the reference captured by the click handler stays
    // valid after this function returns. Passing a local pointer instead would leave the handler
    // with a dangling reference.
    auto file_row = [&](QLineEdit*& edit, const char* name, const char* title) {
        auto* row = new QHBoxLayout;
        edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        auto* browse_button = new QPushButton(QStringLiteral("Browse..."), this);
        connect(browse_button, &QPushButton::clicked, this,
                [this, &edit, title] { browse(*edit, title); });
        row->addWidget(edit, 1);
        row->addWidget(browse_button);
        return row;
    };
    form->addRow(QStringLiteral("Mapped events:"),
                 file_row(observed_, "validation_observed", "Mapped events"));
    form->addRow(QStringLiteral("Study area (optional):"),
                 file_row(area_, "validation_area", "Study area"));
    slopes_ = new QLineEdit(QStringLiteral("20:45:0.5"), this);
    slopes_->setObjectName(QStringLiteral("validation_slopes"));
    form->addRow(QStringLiteral("Cone slopes A:B:STEP [°]:"), slopes_);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    auto* compute_button = new QPushButton(QStringLiteral("Compute"), this);
    compute_button->setObjectName(QStringLiteral("validation_compute"));
    connect(compute_button, &QPushButton::clicked, this, [this] { (void)compute(); });
    use_best_ = new QPushButton(QStringLiteral("Use best slope"), this);
    use_best_->setObjectName(QStringLiteral("validation_use_best"));
    // show_outcome enables this button and the two save buttons once there is a result to work on.
    use_best_->setEnabled(false);
    connect(use_best_, &QPushButton::clicked, this, &validation_window::use_best_slope);
    save_table_ = new QPushButton(QStringLiteral("Save table\u2026"), this);
    save_table_->setObjectName(QStringLiteral("validation_save_table"));
    save_table_->setEnabled(false);
    connect(save_table_, &QPushButton::clicked, this, [this] { (void)save_table(); });
    save_plot_ = new QPushButton(QStringLiteral("Save plot\u2026"), this);
    save_plot_->setObjectName(QStringLiteral("validation_save_plot"));
    save_plot_->setEnabled(false);
    connect(save_plot_, &QPushButton::clicked, this, [this] { (void)save_plot(); });
    buttons->addWidget(compute_button);
    buttons->addWidget(use_best_);
    buttons->addWidget(save_table_);
    buttons->addWidget(save_plot_);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    summary_ = new QLabel(this);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(summary_);
    plot_ = new QLabel(this);
    layout->addWidget(plot_);
    // The nine columns must agree in number and order with the cells array and the loop in
    // show_outcome.
    table_ = new QTableWidget(0, 9, this);
    table_->setHorizontalHeaderLabels(
        {"slope", "tp", "fp", "fn", "tn", "hit_rate", "false_alarm_rate", "tss", "blocks_reached"});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    // Every column as wide as its header or its widest number, whichever is wider.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(table_, 1);
    resize(1240, 980);
}

// Serves both file fields. Mode 1 makes it an open dialog, and cancelling leaves the field's text
// as it was.
void validation_window::browse(QLineEdit& field, const char* title) {
    file_request ask;
    ask.mode = 1;
    ask.filter = events_filter;
    ask.title = title;
    const file_choice chosen = owner_.ui().ask_file(ask);
    if (chosen.result == file_choice::outcome::chosen)
        field.setText(QString::fromStdString(chosen.path));
}

// Returns true only when a new result has been stored and shown. The checks run from cheap to
// costly, and each failure found here is reported before the validation starts.
bool validation_window::compute() {
    validation_request request;
    request.observed = observed_->text().toStdString();
    request.area = area_->text().toStdString();
    std::string error;
    if (request.observed.empty()) {
        owner_.ui().show_message("Choose the file of the mapped events first",
                                 message_icon::exclamation, application_title);
        return false;
    }
    // A mistyped file is said before every reach angle is computed.
    for (const std::string& file : {request.observed, request.area}) {
        // Only the study area can be empty at this point, which means that none is used.
        if (file.empty() || owner_.ui().file_exists(file)) continue;
        owner_.ui().show_message(file + " Does not exists!", message_icon::critical);
        return false;
    }
    if (!parse_slope_list(slopes_->text().toStdString(), request.slopes, error)) {
        owner_.ui().show_message(error, message_icon::critical, application_title);
        return false;
    }
    // The result goes into a local first, so a run that stops or fails leaves the previous
    // outcome_, table and plot as they were.
    validation_outcome outcome;
    // Starts as stopped so that a run which ends before the assignment below counts as not done.
    command_status status = command_status::stopped;
    // The lambda writes to this function's locals by reference, so it has to be finished by the
    // time run_command returns.
    owner_.run_command(
        [&] { status = validate_command(owner_.state(), owner_.ui(), request, outcome); });
    if (status != command_status::done) return false;
    outcome_ = std::move(outcome);
    show_outcome();
    return true;
}

// Needs outcome_ to be set, with at least one row and best a valid index into the rows; none of
// this is checked here.
void validation_window::show_outcome() {
    const validation_summary& s = outcome_->summary;
    QStringList lines;
    if (!outcome_->note.empty()) lines << QString::fromStdString("Events " + outcome_->note);
    for (const std::string& line : validation_summary_lines(s, outcome_->points))
        lines << QString::fromStdString(line);
    summary_->setText(lines.join('\n'));
    // The plot is made as PNG data in memory and decoded again for the label, by the same summary
    // that save_plot writes to a file.
    plot_->setPixmap(QPixmap::fromImage(QImage::fromData(validation_plot_png(s, 1200, 520))));
    table_->setRowCount(static_cast<int>(s.rows.size()));
    for (int i = 0; i < table_->rowCount(); ++i) {
        const validation_row& r = s.rows[static_cast<std::size_t>(i)];
        // One text for each column, in the header's order. The last stays blank unless
        // outcome_->points is set.
        const QString cells[] = {
            slope_text(r.slope),
            QString::number(r.tp),
            QString::number(r.fp),
            QString::number(r.fn),
            QString::number(r.tn),
            QString::number(r.hit_rate, 'f', 4),
            QString::number(r.false_alarm_rate, 'f', 4),
            QString::number(r.tss, 'f', 4),
            outcome_->points ? QString::number(r.blocks_reached, 'f', 4) : QString()};
        // The table takes ownership of each item and deletes the one it replaces, so computing
        // again needs no clearing first.
        for (int c = 0; c < 9; ++c) table_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    // Table rows follow the order of s.rows, so best serves directly as the row number.
    table_->selectRow(static_cast<int>(s.best));
    use_best_->setEnabled(true);
    save_table_->setEnabled(true);
    save_plot_->setEnabled(true);
    use_best_->setText(QStringLiteral("Use best slope (") + slope_text(s.rows[s.best].slope) +
                       QStringLiteral("°)"));
}

// Gives a path only when the user chose one that is not an input of the comparison; cancelling and
// a refused choice both give nullopt, so callers just stop.
std::optional<std::string> validation_window::ask_output(const char* title, const char* filter,
                                                         const char* extension,
                                                         const char* proposed) {
    file_request ask;
    ask.mode = 2;
    ask.filter = filter;
    ask.default_extension = extension;
    ask.title = title;
    ask.proposed_name = proposed;
    const file_choice chosen = owner_.ui().ask_file(ask);
    if (chosen.result != file_choice::outcome::chosen) return std::nullopt;
    // Saving over either input would destroy the data being compared. Such a choice ends the save
    // with a message, and the user has to press the button again.
    for (QLineEdit* input : {observed_, area_}) {
        const std::string name = input->text().toStdString();
        if (name.empty() || !same_file(chosen.path, name)) continue;
        owner_.ui().show_message(
            chosen.path + ": this is the comparison's input " + name + "; choose another file",
            message_icon::critical, application_title);
        return std::nullopt;
    }
    return chosen.path;
}

// False covers no result yet, no path chosen and a failed write; only the last is reported here,
// as ask_output has already explained a refused path.
bool validation_window::save_table() {
    if (!outcome_) return false;
    const std::optional<std::string> path = ask_output(
        "Save table", "CSV table (*.csv)|*.csv|All files (*.*)|*.*", "csv", "validation.csv");
    if (!path) return false;
    // A value returned here is the reason for the failure, and an empty optional means the table
    // was written.
    if (const auto failure =
            replace_text_file(*path, validation_csv(outcome_->summary, outcome_->points))) {
        owner_.ui().show_message(*path + ": " + *failure, message_icon::critical,
                                 application_title);
        return false;
    }
    return true;
}

bool validation_window::save_plot() {
    if (!outcome_) return false;
    const std::optional<std::string> path = ask_output(
        "Save plot", "PNG picture (*.png)|*.png|All files (*.*)|*.*", "png", "validation.png");
    if (!path) return false;
    // Here success is an empty string, not an empty optional as with replace_text_file, and the
    // message is shown without adding the path.
    if (const std::string failure = write_validation_plot(outcome_->summary, *path);
        !failure.empty()) {
        owner_.ui().show_message(failure, message_icon::critical, application_title);
        return false;
    }
    return true;
}

// The window deletes itself when closed, so the returned pointer is good only until then, and the
// computed result goes with it.
validation_window* open_validation_window(frmmain& owner) {
    auto* window = new validation_window(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

// Looks up the main window's field by its object name and changes only its text; without a
// QLineEdit of that name nothing happens.
void validation_window::use_best_slope() {
    if (!outcome_) return;
    // The field is what the next command validates into the project.
    if (auto* field = owner_.findChild<QLineEdit*>(QStringLiteral("Cone_slope")))
        field->setText(QString::fromStdString(
            cone_slope_text(outcome_->summary.rows[outcome_->summary.best].slope)));
}

}  // namespace velmora
