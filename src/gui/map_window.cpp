/*
 * Shows a prepared map in a canvas with warnings above and a readout below, and writes it out as a
 * picture or a report. A request goes through drawn_map, which reads the grids and prepares the
 * map; the window then keeps the request and its canvas keeps the map. Opening a window, redrawing
 * it after a run and changing the light all take this path, and an open window keeps its map and
 * request until the new map is ready. Exports use the canvas's map with the request's width. A
 * report needs set_run first.
 */
#include "gui/map_window.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QVBoxLayout>

#include "gui/map_canvas.h"
#include "gui/qt_file_filter.h"
#include "maps/map_files.h"
#include "maps/map_numbers.h"
#include "platform/file_dialogs.h"

namespace velmora {

namespace {

// Reading the grids of a map shows its messages but leaves the main
// window's progress bar to the commands.
class messages_only final : public platform {
  public:
    explicit messages_only(platform& ui) : ui_(ui) {}
    void show_message(const std::string& text, message_icon icon,
                      const std::string& title) override {
        ui_.show_message(text, icon, title);
    }
    file_choice ask_file(const file_request& request) override { return ui_.ask_file(request); }
    std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                         const std::string& default_text) override {
        return ui_.input_box(prompt, title, default_text);
    }
    bool file_exists(const std::string& path) override { return ui_.file_exists(path); }
    void show_progress(const std::string&, int, bool) override {}
    void end_progress() override {}

  private:
    platform& ui_;
};

// A name typed without an ending takes the one of the filter chosen
// ("PNG picture (*.png)" gives ".png"), as the desktop's save dialogs do.
std::string save_name(QWidget* parent, const QString& filter) {
    QString chosen_filter;
    QString name =
        QFileDialog::getSaveFileName(parent, QString(), QString(), filter, &chosen_filter);
    return with_filter_ending(name, chosen_filter).toStdString();
}

}  // namespace

map_window::map_window(QWidget* owner, platform& ui, prepared_map map, map_request request)
    : QWidget(owner, Qt::Window), ui_(ui), request_(std::move(request)), ask_(save_name) {
    setObjectName(QStringLiteral("map_window"));
    // The window frees itself on closing, so a pointer to it is good only while it is open.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Map - ") +
                   QString::fromStdString(file_name_of(request_.result)));
    // What may mislead in this map stays in sight above it.
    warnings_ = new QLabel(this);
    warnings_->setObjectName(QStringLiteral("map_warnings"));
    warnings_->setTextFormat(Qt::PlainText);
    warnings_->setWordWrap(true);
    warnings_->setStyleSheet(QStringLiteral("color: #a33000"));
    // Must come before the canvas is made: the next line moves the map away, and its warnings
    // could no longer be relied on.
    show_warnings_of(map);
    canvas_ = new map_canvas(std::move(map), this);

    auto* buttons = new QHBoxLayout;
    auto add = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    connect(add("map_zoom_in", "Zoom in"), &QPushButton::clicked, this, [this] {
        canvas_->zoom_by(1.5, QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0));
    });
    connect(add("map_zoom_out", "Zoom out"), &QPushButton::clicked, this, [this] {
        canvas_->zoom_by(1 / 1.5, QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0));
    });
    connect(add("map_fit", "Whole map"), &QPushButton::clicked, this, [this] { canvas_->fit(); });
    // The keys of map viewers: + and - zoom about the middle, 0 shows the
    // whole map.
    auto key = [this](QKeySequence sequence, auto action) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    // The key actions keep a copy of this lambda, which itself is gone once the constructor
    // returns. The size is read at each key press, so the middle follows a resized window.
    auto middle = [this] { return QPointF(canvas_->width() / 2.0, canvas_->height() / 2.0); };
    for (QKeySequence in : {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
                            QKeySequence(QKeySequence::ZoomIn)})
        key(in, [this, middle] { canvas_->zoom_by(1.5, middle()); });
    for (QKeySequence out : {QKeySequence(Qt::Key_Minus), QKeySequence(QKeySequence::ZoomOut)})
        key(out, [this, middle] { canvas_->zoom_by(1 / 1.5, middle()); });
    key(QKeySequence(Qt::Key_0), [this] { canvas_->fit(); });
    connect(add("map_export", "Export..."), &QPushButton::clicked, this,
            &map_window::export_clicked);
    // Steep ground reads better lit from four directions (225°, 270°, 315°,
    // 360°), as velmora-cli map --hillshade multi draws it.
    auto* light = new QCheckBox(QStringLiteral("Light from four directions"), this);
    light->setObjectName(QStringLiteral("map_multidirectional"));
    // Set before toggled is connected, or a request with this light already on would read and draw
    // its grids a second time during construction.
    light->setChecked(request_.style.sun.multidirectional);
    buttons->addWidget(light);
    connect(light, &QCheckBox::toggled, this, &map_window::light_chosen);
    report_button_ = add("map_save_report", "Save report...");
    // Hidden until set_run supplies a run; a grid opened by hand has none to report until then.
    report_button_->setVisible(false);
    connect(report_button_, &QPushButton::clicked, this, &map_window::report_clicked);
    buttons->addStretch(1);

    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("map_readout"));
    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(warnings_);
    column->addWidget(canvas_, 1);
    column->addWidget(readout_);
    connect(canvas_, &map_canvas::pointer_on_page, this, &map_window::show_pointer);
    resize(900, 760);
}

QString map_window::readout() const { return readout_->text(); }

QString map_window::warnings() const { return warnings_->text(); }

// Takes the map as an argument because both callers run before the canvas holds it: canvas_ is
// still null in the constructor, and show_result has yet to pass the new map on.
void map_window::show_warnings_of(const prepared_map& map) {
    QStringList warned;
    for (const std::string& w : map.warnings) warned << QString::fromStdString(warning_line(w));
    warnings_->setText(warned.join(QLatin1Char('\n')));
    warnings_->setVisible(!warned.isEmpty());
}

void map_window::show_pointer(QPointF page) {
    const prepared_map& m = canvas_->map();
    const map_layout& l = canvas_->layout();
    int row = 0;
    int col = 0;
    if (!l.cell_at(page.x(), page.y(), m.header.nrows, m.header.ncols, row, col)) {
        readout_->clear();
        return;
    }
    const double x = m.header.xmin + col * m.header.dx;
    const double y = m.header.ymin + row * m.header.dy;
    // Rows are counted from ymin upward inside and from the top when shown: of 100 rows, row 0
    // reads 100 and row 99 reads 1. Columns only shift by one, so with xmin 500 and dx 10, col 3
    // reads x 530, column 4.
    std::string text = "x " + value_text(x, 2) + "  y " + value_text(y, 2) + "  (row " +
                       std::to_string(m.header.nrows - row) + ", column " +
                       std::to_string(col + 1) + "):  ";
    if (m.valid(row, col)) {
        const std::string unit = quantity_unit(m.quantity);
        text +=
            value_text(m.values(row, col), std::max(2, label_decimals(m.valid_min, m.valid_max))) +
            (unit.empty() ? "" : " " + unit);
    } else {
        text += "no value";
    }
    readout_->setText(QString::fromStdString(text));
}

command_status map_window::export_to(const std::string& path) {
    // The page is laid out afresh at the request's width, so the zoom and the window's size leave
    // no trace in the file. write_map answers with the failure's text, empty on success.
    const std::string failure =
        write_map(canvas_->map(), layout_map(canvas_->map(), request_.style.width), path);
    if (!failure.empty()) {
        ui_.show_message(failure, message_icon::critical);
        return command_status::not_written;
    }
    return command_status::done;
}

void map_window::set_run(report_request report) {
    report_ = std::move(report);
    report_button_->setVisible(true);
}

command_status map_window::save_report_to(const std::string& path) {
    if (!report_) return command_status::stopped;
    // The path goes into a copy, so the stored run stays as set_run left it and can be saved again
    // elsewhere.
    report_request r = *report_;
    r.output = path;
    messages_only quiet(ui_);
    return make_report(quiet, r);
}

void map_window::export_clicked() {
    const std::string path =
        ask_(this, QStringLiteral("PNG picture (*.png);;PDF (*.pdf);;SVG (*.svg)"));
    if (!path.empty()) (void)export_to(path);  // failures were shown
}

void map_window::report_clicked() {
    const std::string path = ask_(this, QStringLiteral("HTML report (*.html);;PDF report (*.pdf)"));
    if (!path.empty()) (void)save_report_to(path);  // failures were shown
}

namespace {

// The request's grids read and drawn; nullopt (message shown) when the grid
// cannot be read. A DEM that does not fit the grid is left out, with a
// warning that says why.
std::optional<prepared_map> drawn_map(platform& ui, const map_request& request) {
    messages_only quiet(ui);
    auto inputs = load_map_inputs(quiet, request);
    if (!inputs) return std::nullopt;
    map_preparation prepared = prepare_map(*inputs, request.style);
    // With a DEM present, an error is first laid to the DEM and the grid is tried alone. If that
    // succeeds, the first error becomes the topmost warning; if it fails too, the second error is
    // shown and no map is returned.
    if (!prepared.error.empty() && inputs->dem) {
        // A DEM of another lattice: the grid alone, and the reason above it.
        const std::string left_out = prepared.error + "; the map shows the grid without it";
        inputs->dem.reset();
        // Overwrites the first error, which left_out has already copied. The grid in memory is
        // used again, without reading its file twice.
        prepared = prepare_map(*inputs, request.style);
        if (prepared.error.empty())
            prepared.map.warnings.insert(prepared.map.warnings.begin(), left_out);
    }
    if (!prepared.error.empty()) {
        ui.show_message(prepared.error, message_icon::critical);
        return std::nullopt;
    }
    return std::move(prepared.map);
}

}  // namespace

// Works on a copy: show_result stores the request only once the map is drawn, so after a failure
// request_ still describes the map on the screen.
void map_window::light_chosen(bool multidirectional) {
    map_request changed = request_;
    changed.style.sun.multidirectional = multidirectional;
    (void)show_result(changed);  // a failure was shown; the map stays as it was
}

bool map_window::show_result(const map_request& request) {
    std::optional<prepared_map> map = drawn_map(ui_, request);
    if (!map) return false;
    // Compared before set_map replaces the old header. A 200 by 300 grid redrawn at 200 by 300
    // keeps the view; one of 100 by 300 is fitted anew.
    const bool same_page = map->header.nrows == canvas_->map().header.nrows &&
                           map->header.ncols == canvas_->map().header.ncols;
    request_ = request;
    show_warnings_of(*map);
    canvas_->set_map(std::move(*map));
    if (!same_page) canvas_->fit();
    return true;
}

// The owner is the window's Qt parent and deletes it if it is still open by then. ui is kept by
// reference and has to outlive the window.
map_window* open_map_window(QWidget* owner, platform& ui, const map_request& request) {
    std::optional<prepared_map> map = drawn_map(ui, request);
    if (!map) return nullptr;
    auto* window = new map_window(owner, ui, std::move(*map), request);
    window->show();
    return window;
}

}  // namespace velmora
