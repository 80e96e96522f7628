#pragma once

#include <QString>

class QApplication;

namespace velmora {

// Shows the splash window, creates and loads the main window, pauses about a
// second, closes the splash and shows the main window; then runs until the
// main window is closed or Quit is chosen. Returns the program's exit code.
// A project file given is opened once the main window shows.
int run_program(QApplication& application, const QString& project = {});

}  // namespace velmora
