#pragma once
#include <QDialog>
#include <optional>

#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/platform.h"
#include "tools/release_areas.h"

class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;

namespace velmora {

// Tools > "Release areas from DEM...": every option of velmora-cli release
// with its unit, the lowest and the steepest slope, the sector of azimuths
// the ground falls towards, and the smallest area. OK is refused, with the
// reason, while the options are unsound.
class release_dialog final : public QDialog {
    Q_OBJECT
  public:
    release_dialog(QWidget* owner, platform& ui, const release_options& start);

    release_options options() const;
    void accept() override;

    QDoubleSpinBox& min_slope() { return *min_slope_; }
    QDoubleSpinBox& max_slope() { return *max_slope_; }
    QCheckBox& by_aspect() { return *by_aspect_; }
    QDoubleSpinBox& aspect() { return *aspect_; }
    QDoubleSpinBox& half_width() { return *half_width_; }
    QSpinBox& min_cells() { return *min_cells_; }

  private:
    platform& ui_;
    QDoubleSpinBox* min_slope_ = nullptr;
    QDoubleSpinBox* max_slope_ = nullptr;
    QCheckBox* by_aspect_ = nullptr;
    QDoubleSpinBox* aspect_ = nullptr;
    QDoubleSpinBox* half_width_ = nullptr;
    QSpinBox* min_cells_ = nullptr;
};

// Asks for the options (the last ones chosen in this session to start with),
// then for the DEM and the file to write, and writes the release areas as
// velmora-cli release does. Stopped when the dialog is cancelled.
command_status release_areas_from_window(QWidget* owner, program_state& state, platform& ui);

}  // namespace velmora
