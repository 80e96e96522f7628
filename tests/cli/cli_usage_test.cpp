/*
 * Checks the command line's exit codes and its choice of output stream by calling run_cli inside
 * the test process. The helper run collects both streams as strings, so each test can also require
 * that the other stream stayed empty or that the text matches.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "cli/cli_app.h"

namespace velmora::cli {
namespace {

struct outcome {
    int code;
    std::string out, err;
};

outcome run(std::vector<const char*> args) {
    // run_cli takes arguments as main does, so the program's name goes first; an empty list
    // becomes a call with the name alone.
    args.insert(args.begin(), "velmora-cli");
    std::ostringstream out, err;
    int code = run_cli(static_cast<int>(args.size()), args.data(), out, err, {});
    return {code, out.str(), err.str()};
}

TEST(CliUsage, WrongUsageExitsWithTwoAndAUsageTextOnStandardError) {
    const std::vector<std::vector<const char*>> wrong = {
        {},
        {"frobnicate"},
        {"--no-such-option"},
    };
    for (const auto& args : wrong) {
        outcome o = run(args);
        EXPECT_EQ(o.code, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_NE(o.err.find("Usage: velmora-cli"), std::string::npos) << o.err;
    }
}

TEST(CliUsage, HelpAndVersionPrintOnStandardOutput) {
    outcome help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: velmora-cli"), std::string::npos);
    EXPECT_EQ(help.err, "");

    outcome version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("velmora-cli ") + VELMORA_VERSION + "\n");
}

}  // namespace
}  // namespace velmora::cli
