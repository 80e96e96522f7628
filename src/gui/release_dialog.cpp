/*
 * Lets the user set the slope, sector and size limits for release areas and hands them to the
 * command that writes the areas. The widgets hold the choices, and options() collects them afresh
 * at each call. Pressing OK checks that collected set first, so exec() reports Accepted only when
 * release_options_problem found nothing to object to. The function that opens the dialog then
 * remembers the accepted set for the next opening and runs the command with it.
 */
#include "gui/release_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>

#include "prompts/tool_prompts.h"

namespace velmora {

namespace {

QDoubleSpinBox* degrees_box(QWidget* parent, const char* name, double top, double value,
                            const char* suffix) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(1);
    // The range must be set before the value, because a spin box clamps a value to its current
    // range. The default range ends near 100, so an azimuth of 270 set first would be cut down.
    box->setRange(0, top);
    box->setValue(value);
    box->setSuffix(QString::fromUtf8(suffix));
    return box;
}

}  // namespace

release_dialog::release_dialog(QWidget* owner, platform& ui, const release_options& start)
    : QDialog(owner), ui_(ui) {
    setObjectName(QStringLiteral("release_dialog"));
    setWindowTitle(QStringLiteral("Release areas from DEM"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    min_slope_ = degrees_box(this, "release_min_slope", 90, start.min_slope, " °");
    max_slope_ = degrees_box(this, "release_max_slope", 90, start.max_slope, " °");
    form->addRow(QStringLiteral("&Minimum slope:"), min_slope_);
    form->addRow(QStringLiteral("Ma&ximum slope:"), max_slope_);
    by_aspect_ = new QCheckBox(QStringLiteral("Only ground falling towards a &sector"), this);
    by_aspect_->setObjectName(QStringLiteral("release_by_aspect"));
    by_aspect_->setChecked(start.by_aspect);
    form->addRow(by_aspect_);
    aspect_ = degrees_box(this, "release_aspect", 360, start.aspect, " ° from north, clockwise");
    half_width_ = degrees_box(this, "release_half_width", 180, start.half_width, " ° each side");
    form->addRow(QStringLiteral("Sector &azimuth:"), aspect_);
    form->addRow(QStringLiteral("Sector &half-width:"), half_width_);
    min_cells_ = new QSpinBox(this);
    min_cells_->setObjectName(QStringLiteral("release_min_cells"));
    min_cells_->setRange(1, INT_MAX);
    min_cells_->setValue(start.min_cells);
    min_cells_->setSuffix(QStringLiteral(" cells"));
    form->addRow(QStringLiteral("Smallest &area:"), min_cells_);
    layout->addLayout(form);
    auto enable_sector = [this](bool on) {
        aspect_->setEnabled(on);
        half_width_->setEnabled(on);
    };
    // The toggled signal comes only with a change, so the sector fields need their starting state
    // set here.
    enable_sector(start.by_aspect);
    connect(by_aspect_, &QCheckBox::toggled, this, enable_sector);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &release_dialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

release_options release_dialog::options() const {
    release_options o;
    o.min_slope = min_slope_->value();
    o.max_slope = max_slope_->value();
    o.by_aspect = by_aspect_->isChecked();
    // With the sector switched off, aspect and half_width keep the defaults of release_options,
    // whatever the disabled boxes show.
    if (o.by_aspect) {
        o.aspect = aspect_->value();
        o.half_width = half_width_->value();
    }
    o.min_cells = min_cells_->value();
    return o;
}

void release_dialog::accept() {
    if (const auto problem = release_options_problem(options())) {
        ui_.show_message(*problem, message_icon::critical, application_title);
        // Leaving without the base class's accept keeps the dialog open, with the entries as
        // typed.
        return;
    }
    QDialog::accept();
}

command_status release_areas_from_window(QWidget* owner, program_state& state, platform& ui) {
    // The session's last choice: the next areas are mostly a variation of it.
    static release_options last;
    release_dialog dialog(owner, ui, last);
    if (dialog.exec() != QDialog::Accepted) return command_status::stopped;
    // Remembered only after OK, and before the command runs, so the choice is kept even if the
    // command then stops.
    last = dialog.options();
    return release_areas_command(state, ui, last);
}

}  // namespace velmora
