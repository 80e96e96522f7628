// Messages a user can act on when a file is not what its name says: each
// names the file and the actual problem, and nothing of GDAL's own output
// reaches the terminal.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace {

// Gives the batch tool files that are damaged, of the wrong kind or bound for a full disk, and
// checks what it says on its error stream. The tests prepare the bad case in a temp_dir, partly
// with outside commands, then run the tool and expect exit code 1 and a message that begins with
// the file concerned. The damaged raster and the full disk tests take their DEM from this folder
// of the source tree.
const std::string example = std::string(VELMORA_SOURCE_DIR) + "/examples/alpine/";

// Runs the command inside the test's folder, so it can use bare file names. Its error output is
// dropped, and 0 comes back only if both cd and the command succeed.
int shell(const temp_dir& dir, const std::string& command) {
    return std::system(
        ("cd " + shell_quoted(dir.path().string()) + " && " + command + " 2>/dev/null").c_str());
}

}  // namespace

TEST(HostileMessages, ADecodingErrorOnGdalsThreadsIsTheMessage) {
    temp_dir dir;
    // A tiled, compressed DEM decoded on all cores, with one tile's bytes spoiled.
    ASSERT_EQ(shell(dir,
                    "gdal_translate -q -co TILED=YES -co BLOCKXSIZE=64 -co BLOCKYSIZE=64 "
                    "-co COMPRESS=DEFLATE " +
                        shell_quoted(example + "dem.asc") + " tiled.tif"),
              0);
    std::string bytes = read_bytes(dir.file("tiled.tif"));
    // Flipping bits with a nonzero mask changes all 20000 bytes, starting a third of the way in.
    // The file must be at least about 30000 bytes long, or the loop would run past the end of the
    // string.
    for (std::size_t i = bytes.size() / 3; i < bytes.size() / 3 + 20000; ++i) bytes[i] ^= 0x5a;
    const std::string spoiled = dir.write("spoiled.tif", bytes);
    const cli_result r = run_cli({"convert", spoiled, dir.file("out.asc")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
    // rfind with position 0 can match at the start alone, so this asks that the message begins
    // with the file's name.
    EXPECT_EQ(r.err.rfind("spoiled.tif: the raster's values cannot be read (", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Decoding error"), std::string::npos) << r.err;
    // Empty brackets would mean that the reason was lost between the decoding threads and the
    // message.
    EXPECT_EQ(r.err.find("()"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.back(), '\n');
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.asc")));
}

TEST(HostileMessages, AGridNameThatIsAFolderOrAPipeSaysWhatItIs) {
    temp_dir dir;
    std::filesystem::create_directory(dir.file("folder.tif"));
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so the tool has
    // to look at the kind of file before it opens it.
    ASSERT_EQ(mkfifo(dir.file("pipe.tif").c_str(), 0600), 0);
    const std::string dem = dir.write("dem.asc", plane_dem);
    struct name_case {
        std::string name, what;
    };
    // The first element names its type because the list's element type is deduced from it; the
    // braces after it then convert.
    for (const name_case& k : {name_case{"folder.tif", "a folder, not a file"},
                               {"pipe.tif", "a named pipe (FIFO), not a file"}}) {
        const std::string path = dir.file(k.name);
        const cli_result converted = run_cli({"convert", path, dir.file("out.asc")});
        EXPECT_EQ(converted.code, 1);
        EXPECT_EQ(converted.err, path + ": " + k.what + "\n" + path + " Does not exists!\n");
        // The project's DEM: the window's message follows the line that says why.
        const std::string project =
            dir.write("p.prc", "DTM_filename:\t" + path + "\r\nSource_point_file_name:\t" + dem +
                                   "\r\nOutput_file:\tout.asc\r\nMethod:\t0\r\nAngle_option:\t0\r\n"
                                   "Use_all_values:\t0\r\nCone_angle:\t34\r\n");
        const cli_result run = run_cli({"run", project});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, path + ": " + k.what + "\nError: DTM file does not exists!\n");
    }
}

TEST(HostileMessages, AnSqliteFileNamedAsAGeoPackageSaysWhatIsMissing) {
    temp_dir dir;
    ASSERT_EQ(shell(dir,
                    "python3 -c \"import sqlite3; c = sqlite3.connect('db.gpkg'); "
                    "c.execute('create table t(a)'); c.commit()\""),
              0);
    // The file is a valid SQLite database without GeoPackage tables, so the message must not blame
    // its header.
    const std::string db = dir.file("db.gpkg");
    const cli_result r = run_cli({"convert", db, dir.file("out.asc")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind("db.gpkg: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("GeoPackage"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("header"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("ERROR"), std::string::npos) << r.err;
}

TEST(HostileMessages, AFullDiskNamesTheFileBeingWritten) {
    // A file system of 64 KiB, when this test may mount one.
    temp_dir dir;
    const std::string full = dir.file("full");
    std::filesystem::create_directory(full);
    if (std::system(
            ("mount -t tmpfs -o size=64k tmpfs " + shell_quoted(full) + " 2>/dev/null").c_str()) !=
        0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // Unmounts on leaving the test. Declared after dir, it is destroyed first, so the unmounting
    // comes before dir's own end.
    struct unmount {
        std::string at;
        ~unmount() { static_cast<void>(std::system(("umount " + shell_quoted(at)).c_str())); }
    } unmounted{full};
    const std::string dem = example + "dem.asc";
    struct full_case {
        std::vector<std::string> args;
        std::string named;
    };
    for (const full_case& k : {
             full_case{{"convert", dem, full + "/dem.asc"}, "dem.asc: "},
             {{"convert", dem, full + "/dem.grd"}, "dem.grd: "},
             {{"convert", dem, full + "/dem.tif"}, "dem.tif: "},
         }) {
        const cli_result r = run_cli(k.args);
        EXPECT_EQ(r.code, 1) << k.named;
        EXPECT_EQ(r.err.rfind(k.named + "No space left on device", 0), 0u) << r.err;
        // An unfinished file must be removed, which also gives the next format the whole 64 KiB
        // again.
        EXPECT_TRUE(std::filesystem::is_empty(full)) << k.named;
    }
    // The run names the whole path, as its status bar does.
    const std::string project =
        dir.write("p.prc", "DTM_filename:\t" + dem + "\r\nSource_point_file_name:\t" + example +
                               "sources.asc\r\nOutput_file:\t" + full +
                               "/out.asc\r\nMethod:\t0\r\nAngle_option:\t0\r\n"
                               "Use_all_values:\t0\r\nCone_angle:\t34\r\n");
    const cli_result run = run_cli({"run", project, "--quiet"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, full + "/out.asc: No space left on device\n");
}
