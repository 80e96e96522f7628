/*
 * Measures the terminal behind standard error, then lets run_cli do the work and supply the exit
 * code.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>

#include "cli/cli_app.h"

int main(int argc, char** argv) {
    velmora::cli::terminal where;
    where.is_terminal = isatty(STDERR_FILENO) == 1;
    winsize size{};
    // A window of 80 columns gives 79; a failed query keeps the default width.
    if (where.is_terminal && ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1)
        where.width = size.ws_col - 1;
    return velmora::cli::run_cli(argc, argv, std::cout, std::cerr, where);
}
