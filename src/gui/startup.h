#pragma once

class QApplication;

namespace velmora {

// Shows the splash window, creates and loads the main window, pauses about a
// second, closes the splash and shows the main window; then runs until the
// main window is closed or Quit is chosen. Returns the program's exit code.
int run_program(QApplication& application);

}  // namespace velmora
