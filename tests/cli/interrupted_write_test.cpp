// The batch tool stopped by a signal while it writes a grid (a scheduler's
// SIGTERM, a Ctrl+C, a closed terminal): the previous output stays as it
// was and no temporary is left beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/folder_listing.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

using testing::files_in;

bool ignored_here(int signal_number) {
    struct sigaction current {};
    sigaction(signal_number, nullptr, &current);
    return !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
}

// Starts velmora-cli with the arguments, its output thrown away.
pid_t start_cli(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(VELMORA_CLI_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(VELMORA_CLI_PATH, argv.data());
        _exit(127);
    }
    return child;
}

// Waits until the folder holds more than the given files: the write began.
bool temporary_appears(const temp_dir& dir, std::size_t files) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        if (files_in(dir).size() > files) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

TEST(InterruptedWrite, LeavesTheOldOutputAndNoTemporary) {
    temp_dir dir;
    std::string text = "ncols 2000\nnrows 2000\nxllcorner 0\nyllcorner 0\ncellsize 1\n";
    std::string row;
    for (int c = 0; c < 2000; ++c) row += "12.5 ";
    row += "\n";
    for (int r = 0; r < 2000; ++r) text += row;
    const std::string input = dir.write("dem.asc", text);
    const std::string output = dir.write("out.grd", "old");
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal_number);
        if (ignored_here(signal_number)) continue;  // inherited as ignored: stays so
        pid_t child = start_cli({"convert", input, output, "--quiet"});
        ASSERT_GT(child, 0);
        const bool began = temporary_appears(dir, 2);
        kill(child, signal_number);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(began);
        // Either the signal ended the write, or the write was done first.
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signal_number);
            EXPECT_EQ(read_bytes(output), "old");
        }
        EXPECT_EQ(files_in(dir), (std::vector<std::string>{"dem.asc", "out.grd"}));
        dir.write("out.grd", "old");
    }
}

}  // namespace
}  // namespace velmora
