#pragma once
#include <QString>
#include <QStringList>

namespace velmora {

// The window's command line: --help, --version and at most one project file,
// as a file manager passes it for a double click on a .prc file.
struct command_line {
    QString project;  // absolute path; empty when none was given
    QString error;    // set when the line cannot be used
};

// --help or --version anywhere on the line: prints the answer to standard
// output and gives the exit code. Looked at before the window system is
// reached, so that both work without a display.
[[nodiscard]] bool answered_help_or_version(int argc, char* argv[], int& exit_code);

// The line as the application holds it (the program's name first, the Qt
// options already taken out).
command_line parse_command_line(const QStringList& arguments);

}  // namespace velmora
