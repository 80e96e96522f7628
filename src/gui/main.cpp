/*
 * Answers help or version requests before a QApplication exists, then parses the arguments Qt
 * leaves, returning 2 on an error or running the program with the project.
 */
#include <QApplication>
#include <cstdio>

#include "command_line.h"
#include "startup.h"

int main(int argc, char* argv[]) {
    int exit_code = 0;
    if (velmora::answered_help_or_version(argc, argv, exit_code)) return exit_code;

    QApplication application(argc, argv);
    const velmora::command_line line = velmora::parse_command_line(application.arguments());
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "velmora: %s\n", qPrintable(line.error));
        return 2;
    }
    return velmora::run_program(application, line.project);
}
