/*
 * Reads the command line in two steps: a plain scan of argv that answers help and version, then a
 * Qt parse that gives a project path or an error text.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace velmora {

namespace {

constexpr const char* help_text =
    "Usage: velmora [OPTIONS] [PROJECT]\n"
    "The window of VELMORA: rockfall reach maps by the cone (reach-angle) method.\n"
    "\n"
    "Positionals:\n"
    "  PROJECT      Project file (*.prc) to open in the window\n"
    "\n"
    "Options:\n"
    "  -h,--help    Print this help message and exit\n"
    "  --version    Display program version information and exit\n";

}  // namespace

bool answered_help_or_version(int argc, char* argv[], int& exit_code) {
    for (int i = 1; i < argc; ++i) {
        // What follows "--" is a file name, so a file called --help is not taken for the option.
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(help_text, stdout);
            exit_code = 0;
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("velmora %s\n", VELMORA_VERSION);
            exit_code = 0;
            return true;
        }
    }
    return false;
}

command_line parse_command_line(const QStringList& arguments) {
    QCommandLineParser parser;
    command_line line;
    // No options are declared to the parser, so any option left here is an error; parse() returns
    // it as text, where process() would end the program.
    if (!parser.parse(arguments)) {
        line.error = parser.errorText();
        return line;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        line.error = QStringLiteral("one project file at most, not %1").arg(files.size());
    else if (files.size() == 1)
        line.project = QFileInfo(files.first()).absoluteFilePath();
    return line;
}

}  // namespace velmora
