// The Tools menu commands from the batch tool: the arguments answer the
// commands' dialogs and prompts, and the exit status tells how they ended.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "support/temp_dir.h"

namespace velmora::cli {
namespace {

// The exit status is 0 on success, 1 when a message ends the command and 2 for wrong usage or a
// refused number.
struct outcome {
    int code;
    std::string out, err;
};

// Runs the tool inside the test process, with string streams in place of the real ones. The
// program name goes in first, because the pointers in argv refer to the strings in args and
// inserting afterwards would leave them dangling.
outcome run_tool(std::vector<std::string> args) {
    args.insert(args.begin(), "velmora-cli");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = run_cli(static_cast<int>(argv.size()), argv.data(), out, err, {});
    return {code, out.str(), err.str()};
}

// 5 x 4 cells, rows south first: a single source at (2, 1) and one on the
// outermost column at (1, 4).
const std::string sources =
    "DSAA\r\n5 4\r\n0 40\r\n0 30\r\n0 360\r\n"
    "-1 -1 -1 -1 -1\r\n-1 -1 -1 -1 270\r\n-1 90 -1 -1 -1\r\n-1 -1 -1 -1 -1\r\n";
// Covers the same area as the sources, 0 to 40 by 0 to 30, which cliff demands. With every height
// at 7 there is no slope anywhere.
const std::string level_dem =
    "DSAA\r\n5 4\r\n0 40\r\n0 30\r\n7 7\r\n"
    "7 7 7 7 7\r\n7 7 7 7 7\r\n7 7 7 7 7\r\n7 7 7 7 7\r\n";
// The expected result of both tools: the 90 at (2, 1) stays and the 270 on the outermost column
// becomes -1. The header's range reads -1 to 360, although the largest value left in the cells is
// 90.
const std::string single_kept =
    "DSAA\r\n 5  4 \r\n 0  40 \r\n 0  30 \r\n-1  360 \r\n"
    "-1\t-1\t-1\t-1\t-1\t\r\n-1\t-1\t-1\t-1\t-1\t\r\n-1\t90\t-1\t-1\t-1\t\r\n"
    "-1\t-1\t-1\t-1\t-1\t\r\n";

TEST(ToolsSubcommands, BorderAndCliffWriteTheirGrids) {
    temp_dir dir;
    const std::string src = dir.write("src.grd", sources);
    const std::string dem = dir.write("dem.grd", level_dem);

    outcome border = run_tool({"border", src, dir.file("border.grd")});
    EXPECT_EQ(border.code, 0);
    EXPECT_EQ(border.err, "");
    EXPECT_EQ(border.out, "");
    EXPECT_EQ(read_bytes(dir.file("border.grd")), single_kept);

    outcome cliff = run_tool({"cliff", dem, src, dir.file("cliff.grd"), "--quiet"});
    EXPECT_EQ(cliff.code, 0);
    EXPECT_EQ(cliff.err, "");
    EXPECT_EQ(read_bytes(dir.file("cliff.grd")), single_kept);

    // Every subcommand takes --progress=lines; its steps go to standard error only.
    for (const char* tool : {"border", "cliff"}) {
        std::vector<std::string> args = {tool, src, dir.file("lines.grd"), "--progress=lines"};
        // cliff takes the DEM ahead of the sources, so it goes in right after the subcommand's
        // name.
        if (args[0] == "cliff") args.insert(args.begin() + 1, dem);
        outcome lines = run_tool(args);
        EXPECT_EQ(lines.code, 0) << tool;
        EXPECT_EQ(lines.out, "");
        EXPECT_NE(lines.err.find("\t"), std::string::npos) << tool;
        EXPECT_EQ(read_bytes(dir.file("lines.grd")), single_kept) << tool;
    }
}

TEST(ToolsSubcommands, ConvertWritesTheFormatOfTheOutputsEnding) {
    temp_dir dir;
    const std::string dem = dir.write("dem.grd", level_dem);

    EXPECT_EQ(run_tool({"convert", dem, dir.file("dem.asc")}).code, 0);
    // rfind with position 0 can match at the very start alone, which makes this a test for a
    // prefix.
    EXPECT_EQ(read_bytes(dir.file("dem.asc")).rfind("ncols\t5\r\nnrows\t4\r\n", 0), 0u);

    // A name without an ending gets the one the save dialog offers, once.
    EXPECT_EQ(run_tool({"convert", dem, dir.file("plain")}).code, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("plain.ASC")));
    EXPECT_EQ(read_bytes(dir.file("plain.ASC")), read_bytes(dir.file("dem.asc")));
}

TEST(ToolsSubcommands, CutoffAnswersBothPromptsFromItsOptions) {
    temp_dir dir;
    const std::string in =
        dir.write("in.grd", "DSAA\r\n3 2\r\n0 20\r\n0 10\r\n1 6\r\n1 2 3\r\n4 5 6\r\n");
    // Cells strictly below 3 are replaced: 1 and 2 become -2.5 and the 3 stays. The minimum in the
    // header follows the new values, from 1 to -2.5.
    outcome r = run_tool({"cutoff", in, dir.file("out.grd"), "--below", "3", "--value", "-2.5"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_bytes(dir.file("out.grd")),
              "DSAA\r\n 3  2 \r\n 0  20 \r\n 0  10 \r\n-2.5  6 \r\n"
              "-2.5\t-2.5\t3.0\t\r\n4.0\t5.0\t6.0\t\r\n");
}

// The default replaces NODATA cells below the threshold too; --keep-nodata
// leaves them empty, so a cut velocity grid keeps its unreached cells.
TEST(ToolsSubcommands, CutoffKeepsNodataCellsWhenAsked) {
    temp_dir dir;
    const std::string in = dir.write("v.asc",
                                     "ncols 3\r\nnrows 1\r\nxllcorner 0\r\nyllcorner 0\r\n"
                                     "cellsize 1\r\nNODATA_value -9999\r\n-9999 4 12\r\n");
    struct row {
        std::vector<std::string> extra;
        std::string cells;
    };
    // The cells are -9999, 4 and 12 with a threshold of 10. By default the first two both become
    // 0; with --keep-nodata the -9999 survives and only the 4 is replaced.
    for (const row& c :
         {row{{}, "0.0\t0.0\t12.0\t"}, row{{"--keep-nodata"}, "-9999.0\t0.0\t12.0\t"}}) {
        SCOPED_TRACE(c.extra.empty() ? "default" : "--keep-nodata");
        std::vector<std::string> args = {
            "cutoff", in, dir.file("out.asc"), "--below", "10", "--value", "0", "--quiet"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        outcome r = run_tool(args);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string out = read_bytes(dir.file("out.asc"));
        // Cuts out the last line. The closing \r\n starts at size - 2, so searching back from size
        // - 3 finds the one before it, and + 2 steps over that.
        const std::string last = out.substr(out.rfind("\r\n", out.size() - 3) + 2);
        EXPECT_EQ(last, c.cells + "\r\n") << out;
    }
}

// A number the prompts would not take (the window asks again) stops the
// batch tool with the reason, not silently.
TEST(ToolsSubcommands, CutoffSaysWhyANumberIsRefused) {
    temp_dir dir;
    const std::string in = dir.write("in.grd", "DSAA\r\n1 1\r\n0 1\r\n0 1\r\n1 1\r\n1\r\n");
    // 1e39 is a valid double but lies beyond the largest float, about 3.4e38, so it is refused
    // just like nan and inf.
    for (const auto& [option, text] : std::vector<std::pair<std::string, std::string>>{
             {"--below", "nan"}, {"--value", "1e39"}, {"--below", "inf"}, {"--value", "-1e39"}}) {
        SCOPED_TRACE(option + " " + text);
        std::vector<std::string> args = {"cutoff",  in, dir.file("o.grd"), "--below", "1",
                                         "--value", "0"};
        // Index 4 is the value after --below and index 6 the one after --value. The other option
        // keeps its valid number, so the refusal can only concern text.
        args[option == "--below" ? 4 : 6] = text;
        outcome o = run_tool(args);
        EXPECT_EQ(o.code, 2);
        EXPECT_NE(o.err.find("'" + text + "' is not a decimal number within single precision"),
                  std::string::npos)
            << o.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("o.grd")));
    }
}

// Every tool reads its inputs before it writes: an output naming one of them,
// in whatever spelling, would replace the grid being read with its own
// result. Such a call is refused and the input stays as it was.
TEST(ToolsSubcommands, AnOutputThatIsAnInputIsRefused) {
    temp_dir dir;
    const std::string src = dir.write("src.grd", sources);
    const std::string dem = dir.write("dem.grd", level_dem);
    // The extra /./ makes a different string for the same file, so comparing the names as text
    // would not notice the clash.
    const std::string src_again = dir.file(".") + "/src.grd";
    const std::string dem_again = dir.file(".") + "/dem.grd";
    const std::vector<std::vector<std::string>> calls = {
        {"convert", src, src_again},
        {"border", src, src_again},
        {"cutoff", src, src_again, "--below", "0", "--value", "5"},
        {"cliff", dem, src, src_again},
        {"cliff", dem, src, dem_again},
    };
    for (const std::vector<std::string>& call : calls) {
        // The output is the last argument, except for cutoff, whose options follow it and leave it
        // at index 2.
        const std::string& target = call[call[0] == "cutoff" ? 2 : call.size() - 1];
        outcome r = run_tool(call);
        EXPECT_EQ(r.code, 1) << call[0] << " " << target;
        EXPECT_NE(r.err.find(target + ": it is the input file "), std::string::npos)
            << call[0] << ": " << r.err;
        // Both files are compared byte for byte, since a refusal that came after opening the
        // output for writing would already have emptied it.
        EXPECT_EQ(read_bytes(src), sources) << call[0];
        EXPECT_EQ(read_bytes(dem), level_dem) << call[0];
    }
    // Another file beside them is written as before.
    EXPECT_EQ(run_tool({"border", src, dir.file("border.grd")}).code, 0);
    EXPECT_EQ(read_bytes(dir.file("border.grd")), single_kept);
}

TEST(ToolsSubcommands, AMessageThatEndsTheCommandExitsWithOne) {
    temp_dir dir;
    const std::string src = dir.write("src.grd", sources);
    const std::string dem = dir.write("dem.grd", level_dem);
    // Reaches to 80 in x where the sources end at 40, so cliff finds different areas.
    const std::string wide =
        dir.write("wide.grd", "DSAA\r\n2 2\r\n0 80\r\n0 30\r\n0 1\r\n1 1\r\n1 1\r\n");
    // Holds a 400 among its cells, above the limit of 360 that border checks.
    const std::string above =
        dir.write("above.grd", "DSAA\r\n2 2\r\n0 10\r\n0 10\r\n0 400\r\n1 400\r\n1 1\r\n");
    const std::string missing = dir.file("none.grd");
    struct row {
        const char* what;
        std::vector<std::string> args;
        std::string err;
    };
    // The whole of standard error is compared, so a second message or a stray progress step would
    // fail the row.
    const std::vector<row> rows = {
        {"missing input", {"border", missing, dir.file("o.grd")}, missing + " Does not exists!\n"},
        {"value above 360",
         {"border", above, dir.file("o.grd")},
         "Value of the value are > 360° in file: \n"},
        {"not the same area",
         {"cliff", wide, src, dir.file("o.grd")},
         " Incopatible DTM and source files: not same areas!\n"},
        {"missing grid to convert",
         {"convert", missing, dir.file("o.asc")},
         missing + " Does not exists!\n"},
        {"missing grid to cut",
         {"cutoff", missing, dir.file("o.grd"), "--below", "1", "--value", "0"},
         missing + " Does not exists!\n"},
    };
    for (const row& r : rows) {
        outcome o = run_tool(r.args);
        EXPECT_EQ(o.code, 1) << r.what;
        EXPECT_EQ(o.err, r.err) << r.what;
        EXPECT_FALSE(std::filesystem::exists(dir.file("o.grd"))) << r.what;
        EXPECT_FALSE(std::filesystem::exists(dir.file("o.asc"))) << r.what;
    }

    // The input is readable, but the output's folder was never made. Just the status and the
    // presence of a message are checked, not its wording.
    outcome unwritable = run_tool({"border", src, dir.file("no-folder/o.grd")});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_NE(unwritable.err, "");
}

// Each call lacks a file name or a required option, or gives a word where a number belongs. All
// are refused with the usage line of the subcommand concerned, and no output appears.
TEST(ToolsSubcommands, WrongUsageExitsWithTwo) {
    temp_dir dir;
    const std::string src = dir.write("src.grd", sources);
    const std::vector<std::vector<std::string>> wrong = {
        {"border", src},
        {"cliff", src, src},
        {"convert", src},
        {"cutoff", src, dir.file("o.grd"), "--value", "0"},
        {"cutoff", src, dir.file("o.grd"), "--below", "1"},
        {"cutoff", src, dir.file("o.grd"), "--below", "low", "--value", "0"},
    };
    for (const auto& args : wrong) {
        outcome o = run_tool(args);
        EXPECT_EQ(o.code, 2) << args[0];
        EXPECT_NE(o.err.find("Usage: velmora-cli " + args[0]), std::string::npos) << o.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("o.grd")));
    }
}

}  // namespace
}  // namespace velmora::cli
