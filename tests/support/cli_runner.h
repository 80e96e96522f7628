#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/temp_dir.h"

// The built velmora-cli run as a user's script would run it. Only test
// programs that define VELMORA_CLI_PATH include this.

struct cli_result {
    int code = -1;
    std::string out, err;
};

inline std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The shell command that starts the tool with the given arguments.
inline std::string cli_command(const std::vector<std::string>& args) {
    std::string command = shell_quoted(VELMORA_CLI_PATH);
    for (const std::string& a : args) command += " " + shell_quoted(a);
    return command;
}

// Runs the tool from the given folder: "/" unless a test needs its own, so
// that nothing depends on the tests' working folder (relative project paths
// follow the project's own folder).
inline cli_result run_cli(const std::vector<std::string>& args, const std::string& folder = "/") {
    temp_dir capture;
    std::string command = "cd " + shell_quoted(folder) + " && " + cli_command(args);
    command += " >" + shell_quoted(capture.file("out")) + " 2>" + shell_quoted(capture.file("err"));
    const int status = std::system(command.c_str());
    cli_result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = read_bytes(capture.file("out"));
    r.err = read_bytes(capture.file("err"));
    return r;
}
