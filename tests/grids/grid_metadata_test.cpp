/*
 * Attaches key and value records to grids and reads them back, from inside a plain GeoTIFF or from
 * an .aux.xml side file next to the other kinds. Most tests write with write_with into a fresh
 * folder, then check the records, the bytes and the list of files. A grid, its .prj and its side
 * file are treated as one group: when any part of a write fails, the old group must remain whole.
 */
#include "grids/grid_metadata.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "grid_file_fixture.h"
#include "grids/coordinate_system.h"
#include "grids/grid_format.h"
#include "grids/metadata_side_file.h"

namespace velmora {

// GoogleTest finds this by the namespace of the argument's type, so it has to stand outside the
// unnamed namespace. Values go through PrintToString, which makes tabs and line ends visible in a
// failure.
void PrintTo(const metadata_item& item, std::ostream* out) {
    *out << item.key << "=" << ::testing::PrintToString(item.value);
}

namespace {

namespace fs = std::filesystem;
using testing::files_in;

// The centres run from 2600005 to 2600005 + 2 * 10 = 2600025. No coordinate system is set, so no
// .prj appears in the file lists; tests that want one add it themselves.
grid_header lattice() {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = 3;
    h.nrows = 2;
    h.dx = h.dy = 10;
    h.xmin = 2600005;
    h.ymin = 1200005;
    h.xmax = 2600025;
    h.ymax = 1200015;
    h.zmax = 10;
    h.nodata = -9999;
    return h;
}

coded_grid filled() {
    coded_grid g;
    g.values.resize(2, 3, 4.0f);
    return g;
}

// The values hold an ampersand, angle brackets, quotes, a line end and a tab, which come back
// unchanged only if the XML escapes them properly.
const grid_metadata records{{"command", "run"},
                            {"cone_slope", "33.5"},
                            {"input.dem.name", "Sion & Sierre <\"valley\">.asc"},
                            {"note", "two\nlines\tand a tab"}};

// The format follows from the ending of the path, with 0 as the fallback for an unknown one. The
// result is 1 both when the output cannot be opened and when the write fails, so callers tell the
// two apart by the messages.
int write_with(scripted_platform& ui, const std::string& path, const grid_header& h,
               const grid_metadata& metadata, bool cloud_optimised = false) {
    grid_output out;
    if (!show_outcome(ui, open_for_output(path, out))) return 1;
    grid_write_options options;
    options.metadata = metadata;
    options.cloud_optimised = cloud_optimised;
    const int format = grid_format_of(path);
    return show_outcome(ui, write_grid(ui, h, std::move(out), filled(), path,
                                       format < 0 ? 0 : format, options))
               ? 0
               : 1;
}

grid_metadata read_back(const std::string& path) {
    grid_metadata metadata;
    std::string error;
    // A failed read also leaves the metadata empty, so without this check it would pass for a grid
    // that has no records.
    EXPECT_TRUE(read_grid_metadata(path, metadata, error)) << error;
    return metadata;
}

TEST(GridMetadata, RecordsComeBackFromEveryFormatAndTextGridsKeepTheirBytes) {
    struct case_ {
        const char* name;
        bool cloud_optimised;
        std::vector<std::string> files;
    };
    for (const case_& c :
         {case_{"g.asc", false, {"g.asc", "g.asc.aux.xml"}},
          case_{"g.grd", false, {"g.grd", "g.grd.aux.xml"}}, case_{"g.tif", false, {"g.tif"}},
          case_{"g.tif", true, {"g.tif", "g.tif.aux.xml"}}}) {
        SCOPED_TRACE(std::string(c.name) + (c.cloud_optimised ? " COG" : ""));
        temp_dir dir;
        scripted_platform ui;
        ASSERT_EQ(write_with(ui, dir.file(c.name), lattice(), records, c.cloud_optimised), 0)
            << ::testing::PrintToString(ui.message_texts());
        EXPECT_EQ(files_in(dir), c.files);
        EXPECT_EQ(read_back(dir.file(c.name)), records);
        // A GeoTIFF may carry its records inside, so its bytes need not equal those of a file
        // without any. For text grids the second folder shows that records change nothing in the
        // grid itself.
        if (grid_format_of(c.name) == geotiff_format) continue;
        temp_dir plain;
        ASSERT_EQ(write_with(ui, plain.file(c.name), lattice(), {}), 0);
        EXPECT_EQ(files_in(plain), std::vector<std::string>{c.name});
        EXPECT_EQ(read_bytes(dir.file(c.name)), read_bytes(plain.file(c.name)));
        EXPECT_EQ(read_back(plain.file(c.name)), grid_metadata{});
    }
}

TEST(GridMetadata, ControlCharactersXmlCannotHoldBecomeQuestionMarks) {
    temp_dir dir;
    scripted_platform ui;
    // The z ends the hex escape; a letter from a to f would be read as part of it. Three
    // characters are replaced, the carriage return among them, although the line end and tab in
    // records above survive.
    ASSERT_EQ(write_with(ui, dir.file("g.asc"), lattice(), {{"name", "a\x01z\x7f\r"}}), 0);
    EXPECT_EQ(read_back(dir.file("g.asc")), (grid_metadata{{"name", "a?z??"}}));
}

TEST(GridMetadata, AKeyGdalWouldSplitIsRefusedAndNothingIsWritten) {
    // The bad key comes after a good one, so a single bad key must refuse the whole set. The last
    // key is UTF-8 text: an accented letter does not count as a letter.
    for (const char* key : {"", "a:b", "a=b", "with blank", "caf\xc3\xa9"}) {
        SCOPED_TRACE(key);
        temp_dir dir;
        dir.write("g.asc", "old grid");
        scripted_platform ui;
        EXPECT_EQ(write_with(ui, dir.file("g.asc"), lattice(), {{"command", "run"}, {key, "x"}}),
                  1);
        ASSERT_EQ(ui.message_texts().size(), 1u);
        EXPECT_EQ(ui.message_texts()[0], "\"" + std::string(key) +
                                             "\" cannot be a metadata key (letters, digits, _ - . "
                                             "only)!");
        EXPECT_EQ(read_bytes(dir.file("g.asc")), "old grid");
        EXPECT_EQ(files_in(dir), std::vector<std::string>{"g.asc"});
    }
    // A key may have up to 200 characters.
    EXPECT_TRUE(is_metadata_key(std::string(200, 'k')));
    EXPECT_FALSE(is_metadata_key(std::string(201, 'k')));
}

// Records made for the grid being replaced would describe it wrongly: a
// grid written without records takes them away; a side file of GDAL's own
// (statistics) without them stays.
TEST(GridMetadata, AGridWrittenWithoutRecordsRemovesOnlyOursThatDescribedTheOldOne) {
    for (const char* name : {"g.asc", "g.tif"}) {
        SCOPED_TRACE(name);
        temp_dir dir;
        scripted_platform ui;
        ASSERT_EQ(write_with(ui, dir.file(name), lattice(), records), 0);
        const std::string side = metadata_side_file_path(dir.file(name));
        // Puts a side file with records next to the GeoTIFF as well, whose own write made none, so
        // that the next write has one to remove in both cases.
        dir.write(fs::path(side).filename(), metadata_side_file_text(records));
        ASSERT_EQ(write_with(ui, dir.file(name), lattice(), {}), 0);
        EXPECT_EQ(files_in(dir), std::vector<std::string>{name});
        EXPECT_EQ(read_back(dir.file(name)), grid_metadata{});

        // This text holds a band statistic and no records of ours, so it must stay byte for byte.
        const std::string statistics =
            "<PAMDataset><PAMRasterBand band=\"1\"><Metadata><MDI "
            "key=\"STATISTICS_MAXIMUM\">4</MDI></Metadata></PAMRasterBand></PAMDataset>\n";
        dir.write(fs::path(side).filename(), statistics);
        ASSERT_EQ(write_with(ui, dir.file(name), lattice(), {}), 0);
        EXPECT_EQ(read_bytes(side), statistics);
    }
}

TEST(GridMetadata, ASideFileThatCannotBeWrittenLeavesTheWholeGroupAsItWas) {
    temp_dir dir;
    dir.write("g.asc", "old grid");
    dir.write("g.prj", "old system");
    // A folder in the place of the side file makes that one write fail, while the grid and the
    // .prj could still be written.
    fs::create_directory(dir.file("g.asc.aux.xml"));
    grid_header h = lattice();
    h.coordinate_system = coordinate_system_from("EPSG:2056");
    scripted_platform ui;
    EXPECT_EQ(write_with(ui, dir.file("g.asc"), h, records), 1);
    ASSERT_EQ(ui.message_texts().size(), 1u);
    // The message has to start with the path of the side file, not that of the grid, so the user
    // learns which file failed.
    EXPECT_EQ(ui.message_texts()[0].rfind(dir.file("g.asc.aux.xml") + ": ", 0), 0u)
        << ui.message_texts()[0];
    EXPECT_EQ(read_bytes(dir.file("g.asc")), "old grid");
    EXPECT_EQ(read_bytes(dir.file("g.prj")), "old system");
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"g.asc", "g.asc.aux.xml", "g.prj"}));
}

TEST(GridMetadata, AGridThatFailsOnTheDiskLeavesItsSideFilesAsTheyWere) {
    temp_dir dir;
    dir.write("g.asc", "old grid");
    dir.write("g.prj", "old system");
    dir.write("g.asc.aux.xml", "old records");
    grid_header h = lattice();
    h.coordinate_system = coordinate_system_from("EPSG:2056");
    scripted_platform ui;
    grid_output out;
    ASSERT_TRUE(show_outcome(ui, open_for_output(dir.file("g.asc"), out)));
    // The opposite case: here the grid itself fails. The new .prj and records must not replace the
    // old ones, which still describe the old grid. The limit is set before the output is moved
    // into write_grid.
    out.fail_writes_after(10);
    grid_write_options options;
    options.metadata = records;
    EXPECT_FALSE(show_outcome(
        ui, write_grid(ui, h, std::move(out), filled(), "g.asc", esri_format, options)));
    EXPECT_EQ(read_bytes(dir.file("g.asc")), "old grid");
    EXPECT_EQ(read_bytes(dir.file("g.prj")), "old system");
    EXPECT_EQ(read_bytes(dir.file("g.asc.aux.xml")), "old records");
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"g.asc", "g.asc.aux.xml", "g.prj"}));
}

TEST(GridMetadata, ASideFileThatCannotBeReadIsAMessageNamingIt) {
    temp_dir dir;
    // An empty grid file is enough, since the records are read from the side file alone.
    dir.write("g.asc", "");
    const std::string side = dir.file("g.asc.aux.xml");
    // Padded to the largest side file read, and one byte beyond.
    std::string padded = metadata_side_file_text(records);
    // Blanks after the closing tag are allowed in XML, so the padded text still parses at exactly
    // the limit. One more blank in the first case below is refused for its size.
    padded.resize(largest_metadata_side_file, ' ');
    dir.write("g.asc.aux.xml", padded);
    EXPECT_EQ(read_back(dir.file("g.asc")), records);

    struct case_ {
        std::string bytes;
        std::string message;
    };
    for (const case_& c :
         {case_{padded + " ",
                "The metadata file " + side + " cannot be read: it is larger than 16 MiB!"},
          case_{"<PAMDataset><Metadata domain=\"VELMORA\">",
                "The metadata file " + side + " is not a GDAL side file: "},
          case_{"<gpx/>", "The metadata file " + side +
                              " is not a GDAL side file: it holds no PAMDataset!"}}) {
        dir.write("g.asc.aux.xml", c.bytes);
        grid_metadata metadata;
        std::string error;
        EXPECT_FALSE(read_grid_metadata(dir.file("g.asc"), metadata, error));
        // Compares only the start, because in the second case the reason for the parse failure
        // follows the fixed text.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message);
        // A refused side file must hand over no records, not even part of them.
        EXPECT_EQ(metadata, grid_metadata{});
    }
    fs::remove(side);
    // A folder under the side file's name is an error with its own message and is not taken for a
    // missing side file, which would mean no records.
    fs::create_directory(side);
    grid_metadata metadata;
    std::string error;
    EXPECT_FALSE(read_grid_metadata(dir.file("g.asc"), metadata, error));
    EXPECT_EQ(error, "The metadata file " + side + " cannot be read: it is not a file!");
}

}  // namespace
}  // namespace velmora
