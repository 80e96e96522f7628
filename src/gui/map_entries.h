#pragma once
#include <QObject>

#include "commands/program_state.h"
#include "platform/platform.h"

class QAction;
class QMenu;

namespace velmora {

class frmmain;

// The Map menu: "Map of a grid..." on any grid file,
// and "Save report..." once a run has written its result. After a run the
// Map window opens on the result.
class map_entries final : public QObject {
    Q_OBJECT
  public:
    map_entries(frmmain& window, QMenu* menu);

    // Called by the Run button's command when it has written the result.
    void after_run(double seconds);

    // The entries' commands, for the menu and the tests.
    void map_of_a_grid();
    void save_report();

  private:
    frmmain& window_;
    QAction* save_report_ = nullptr;
    bool ran_ = false;
    double seconds_ = 0;
};

// The main window's map_entries.
map_entries* map_entries_of(QObject& window);

}  // namespace velmora
