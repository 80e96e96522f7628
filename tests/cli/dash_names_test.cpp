// File names that start with a dash: after -- they are names for every
// subcommand, and a help request beside names is wrong usage, never a
// successful run that wrote nothing.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <map>
#include <string>
#include <vector>

#include "cli/subcommand_table.h"
#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace {

// Takes the names from the program's own table, so a subcommand added there is covered by these
// tests without a list to keep up.
std::vector<std::string> subcommand_names() {
    CLI::App app;
    velmora::cli::invocation call;
    for (velmora::cli::subcommand_adder add : velmora::cli::subcommand_table()) add(app, call);
    std::vector<std::string> names;
    // With an empty filter CLI11 returns every registered subcommand; the overload without an
    // argument returns those parsed, and nothing has been parsed here.
    for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
    return names;
}

}  // namespace

TEST(DashNames, AHelpRequestBesideNamesIsWrongUsage) {
    const std::vector<std::string> names = subcommand_names();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(names.empty());
    // The name exists, so that no check of the file stands before the help request's.
    temp_dir dir;
    dir.write("in.asc", plane_dem);
    for (const std::string& sub : names) {
        struct usage_case {
            std::vector<std::string> args;
            int code;
        };
        // Help alone exits with 0; beside a name, in either order or before the subcommand, it
        // exits with 2.
        for (const usage_case& k : {
                 usage_case{{sub, "--help"}, 0},
                 {{sub, "-h"}, 0},
                 {{sub, "in.asc", "--help"}, 2},
                 {{sub, "--help", "in.asc"}, 2},
                 {{sub, "in.asc", "-hazard.asc"}, 2},  // "-h" then "azard.asc"
                 {{sub, "-hazard.asc"}, 2},
                 {{"--help", sub, "in.asc"}, 2},
             }) {
            // The second argument is the directory in which the relative names are looked up.
            const cli_result r = run_cli(k.args, dir.path().string());
            std::string line;
            for (const std::string& a : k.args) line += " " + a;
            EXPECT_EQ(r.code, k.code) << line << "\n" << r.err;
            if (k.code == 0) {
                EXPECT_NE(r.out.find("Usage: velmora-cli " + sub), std::string::npos) << line;
            } else {
                EXPECT_EQ(r.out, "") << line;
                EXPECT_NE(r.err.find("put -- before a name that starts with a dash"),
                          std::string::npos)
                    << line << "\n"
                    << r.err;
                EXPECT_NE(r.err.find("Usage: velmora-cli " + sub), std::string::npos) << line;
            }
        }
        // Without a subcommand the same rule holds: help alone succeeds, help beside a name does
        // not.
        EXPECT_EQ(run_cli({"--help"}).code, 0);
        EXPECT_EQ(run_cli({"--help", "in.asc"}).code, 2);
    }
}

TEST(DashNames, AfterTwoDashesEveryPositionalIsAName) {
    // Names that do not exist: the refusal names the first, so each was
    // taken as a name and not as an option. The options a subcommand cannot
    // do without come before the dashes.
    struct names_case {
        std::vector<std::string> options;
        int names;
    };
    // For each subcommand, the options it needs and the number of names that follow the dashes.
    // Too few of either would bring a complaint about a missing argument instead of one about the
    // first name.
    const std::map<std::string, names_case> needs = {
        {"run", {{}, 1}},
        {"envelope", {{}, 2}},
        {"border", {{}, 2}},
        {"cliff", {{}, 3}},
        {"convert", {{}, 2}},
        {"cutoff", {{"--below", "1", "--value", "0"}, 2}},
        {"render", {{}, 2}},
        {"map", {{}, 2}},
        {"report", {{}, 2}},
        {"angles", {{}, 2}},
        {"probability", {{}, 2}},
        {"release", {{"--min-slope", "30"}, 2}},
        {"validate", {{"--observed", "/"}, 1}},
        {"frequency", {{"--rate", "1", "--range", "20:30"}, 2}},
        {"hazard", {{}, 2}},
    };
    temp_dir dir;
    for (const std::string& sub : subcommand_names()) {
        const auto k = needs.find(sub);
        // A subcommand without an entry stops the test here, so a new one cannot go unchecked, and
        // k is not dereferenced at the end of the map.
        ASSERT_NE(k, needs.end()) << sub << ": say which options and how many names it takes";
        std::vector<std::string> args{sub};
        args.insert(args.end(), k->second.options.begin(), k->second.options.end());
        args.push_back("--");
        // For cutoff the whole call becomes: cutoff --below 1 --value 0 -- -name0 -name1.
        for (int i = 0; i < k->second.names; ++i) args.push_back("-name" + std::to_string(i));
        const cli_result r = run_cli(args, dir.path().string());
        EXPECT_NE(r.code, 0) << sub;
        EXPECT_EQ(r.out, "") << sub;
        // The message must name the first file, which shows that parsing got past the dashes and
        // the file itself was refused.
        EXPECT_NE(r.err.find("-name0"), std::string::npos) << sub << "\n" << r.err;
        // Guards the table above: this wording would mean that the parser stopped at a missing
        // option or name.
        EXPECT_EQ(r.err.find("is required"), std::string::npos) << sub << "\n" << r.err;
    }
}

TEST(DashNames, AGridNamedWithADashIsReadAndWritten) {
    temp_dir dir;
    dir.write("-src.asc", one_source);
    dir.write("-dem.asc", plane_dem);
    struct write_case {
        std::vector<std::string> args;
        std::string written;
    };
    // The name -hazard.asc, refused as a help request when it stands without the dashes, is an
    // ordinary output here. The second case puts an option before the dashes, where it still works
    // as one.
    for (const write_case& k : {
             write_case{{"border", "--", "-src.asc", "-hazard.asc"}, "-hazard.asc"},
             {{"border", "--quiet", "--", "-src.asc", "-h.asc"}, "-h.asc"},
             {{"convert", "--", "-dem.asc", "-dem.grd"}, "-dem.grd"},
             {{"map", "--", "-dem.asc", "-map.png"}, "-map.png"},
         }) {
        const cli_result r = run_cli(k.args, dir.path().string());
        EXPECT_EQ(r.code, 0) << k.written << ": " << r.err;
        // An exit code of 0 is not enough; the file must exist under its dashed name and hold
        // something.
        EXPECT_FALSE(read_bytes(dir.file(k.written)).empty()) << k.written;
    }
}
