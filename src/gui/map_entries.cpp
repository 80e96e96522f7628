/*
 * Connects the Map menu's two entries to the map and report code, and carries a finished run over
 * to a Map window. after_run builds a request from the project, reuses a visible window already
 * showing the same result file or opens a new one, and hands that window the run's report data. It
 * also notes the run time and enables saving, which save_report needs. A grid picked by hand takes
 * the project's parameters only when it is the project's own output file.
 */
#include "gui/map_entries.h"

#include <QAction>
#include <QMenu>

#include "frm_main.h"
#include "gui/map_canvas.h"
#include "gui/map_window.h"
#include "maps/map_files.h"
#include "maps/map_numbers.h"
#include "platform/file_dialogs.h"
#include "viewers/viewer_files.h"

namespace velmora {

namespace {

report_request report_of(const program_state& state, double seconds) {
    report_request r;
    r.project = state.parameters;
    r.run =
        run_record{state.engine.engine == engine_options::kind::reference ? "reference" : "fast",
                   state.engine.threads, seconds};
    return r;
}

}  // namespace

map_entries::map_entries(frmmain& window, QMenu* menu) : QObject(&window), window_(window) {
    // map_entries_of finds this object by this name among the window's children; under another
    // name it would return null.
    setObjectName(QStringLiteral("map_entries"));
    menu->setObjectName(QStringLiteral("mnu_map_menu"));
    QAction* map = menu->addAction(QStringLiteral("Map of a grid..."));
    map->setObjectName(QStringLiteral("mnu_map"));
    connect(map, &QAction::triggered, this, &map_entries::map_of_a_grid);
    save_report_ = menu->addAction(QStringLiteral("Save report..."));
    save_report_->setObjectName(QStringLiteral("mnu_save_report"));
    save_report_->setEnabled(false);
    connect(save_report_, &QAction::triggered, this, &map_entries::save_report);
}

void map_entries::after_run(double seconds) {
    ran_ = true;
    seconds_ = seconds;
    save_report_->setEnabled(true);
    map_request request;
    take_project(request, window_.state().parameters);
    // The map names the project as it ran, not the saved file it differs from.
    request.project_unsaved = window_.state().fields != window_.state().saved_fields;
    request.caption = run_caption(window_.state().parameters, request.project_unsaved);
    // A second run of the same output redraws the Map window already showing
    // it: a window under the same title must not keep the old result.
    map_window* map = nullptr;
    // A window closed a moment ago can still be a child until the event loop deletes it, so only
    // visible ones count.
    for (map_window* open : window_.findChildren<map_window*>())
        if (open->isVisible() && open->request().result == request.result) map = open;
    // When the new result cannot be drawn the window keeps its old map, and returning here leaves
    // it with its earlier report data too.
    if (map != nullptr && !map->show_result(request)) return;
    if (map == nullptr) {
        map = open_map_window(&window_, window_.ui(), request);
        if (map == nullptr) return;
        window_.adopt_window(map);
    }
    map->set_run(report_of(window_.state(), seconds));
    map->raise();
    window_.show_status(QString::fromStdString(
        "Written " + file_name_of(request.result) + ": " +
        grouped_text(static_cast<double>(map->canvas().map().valid_cells), 0) + " cells reached, " +
        value_text(seconds, 1) + " s"));
}

void map_entries::map_of_a_grid() {
    file_request ask;
    ask.mode = 1;
    ask.filter = viewer_file_filter;
    ask.title = "Map of a grid";
    const file_choice chosen = window_.ui().ask_file(ask);
    if (chosen.result != file_choice::outcome::chosen) return;
    map_request request;
    const project_parameters& p = window_.state().parameters;
    // The paths are compared as text: the output file chosen under another spelling is drawn like
    // any other grid.
    if (!p.output_file_name.empty() && chosen.path == p.output_file_name) {
        take_project(request, p);  // the project's result, with its parameters
    } else {
        request.result = chosen.path;
        request.dem = p.dem_file_name;  // beneath when it fits the grid
    }
    map_window* map = open_map_window(&window_, window_.ui(), request);
    if (map != nullptr) window_.adopt_window(map);
}

void map_entries::save_report() {
    // The disabled entry already keeps the menu out; this covers direct calls before a run, when
    // seconds_ holds no run's time.
    if (!ran_) return;
    file_request ask;
    ask.mode = 2;
    ask.filter = "HTML report (*.html)|*.html|PDF report (*.pdf)|*.pdf";
    ask.default_extension = "html";
    ask.title = "Save report";
    const file_choice chosen = window_.ui().ask_file(ask);
    if (chosen.result != file_choice::outcome::chosen) return;
    report_request r = report_of(window_.state(), seconds_);
    r.output = chosen.path;
    (void)make_report(window_.ui(), r);  // failures were shown
    // Runs whether or not the report was written, so the progress display is ended after a failure
    // as well.
    window_.ui().end_progress();
}

map_entries* map_entries_of(QObject& window) {
    return window.findChild<map_entries*>(QStringLiteral("map_entries"));
}

}  // namespace velmora
