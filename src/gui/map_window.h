#pragma once
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "maps/map_command.h"
#include "maps/prepared_map.h"
#include "maps/run_report.h"
#include "platform/platform.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace velmora {

class map_canvas;

// The "Map" window: a grid drawn as a map (hillshade, colour ramp, legend,
// scale bar, north arrow, coordinates) by the same code as velmora-cli map,
// with zoom and pan, the value and coordinates under the pointer, export to
// PNG, PDF or SVG, and after a run "Save report...".
class map_window final : public QWidget {
    Q_OBJECT
  public:
    map_window(QWidget* owner, platform& ui, prepared_map map, map_request request);

    map_canvas& canvas() { return *canvas_; }
    const map_request& request() const { return request_; }
    // Draws the request's grids anew in this window (a second run of the
    // same output): the view keeps its zoom when the page keeps its size.
    // False (message shown, the map as it was) when they cannot be drawn.
    [[nodiscard]] bool show_result(const map_request& request);
    // The readout under the map: coordinates and value under the pointer.
    QString readout() const;
    // The warnings over the map ("Warning: ..." lines), empty when none.
    QString warnings() const;

    // Writes the map to path (.png with its world file, .pdf, .svg);
    // failures are shown on the platform.
    command_status export_to(const std::string& path);
    // Offers "Save report..." for this run.
    void set_run(report_request report);
    command_status save_report_to(const std::string& path);

  private:
    // The save dialog, asked with the filter of what is saved.
    using file_question = std::function<std::string(QWidget*, const QString& filter)>;
    void show_pointer(QPointF page);
    void export_clicked();
    void light_chosen(bool multidirectional);
    void show_warnings_of(const prepared_map& map);
    void report_clicked();

    platform& ui_;
    map_request request_;
    std::optional<report_request> report_;
    map_canvas* canvas_ = nullptr;
    QLabel* readout_ = nullptr;
    QLabel* warnings_ = nullptr;
    QPushButton* report_button_ = nullptr;
    file_question ask_;
};

// Reads the request's grids and opens a Map window owned by owner. When the
// DEM does not fit the grid the map is drawn without it. nullptr (message
// shown) when the grid cannot be read.
map_window* open_map_window(QWidget* owner, platform& ui, const map_request& request);

}  // namespace velmora
