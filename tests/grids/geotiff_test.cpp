/*
 * Writes grids as GeoTIFF and reads them back, covering float values, integer codes, empty cells,
 * tiling, failed writes and files that are no raster. Most tests go from lattice and a coded_grid
 * through write_to to a file, then through read_into to a read_back that also keeps the messages.
 * An Esri grid of the same data serves as the yardstick for the header. The last test turns to the
 * blank value of Surfer text grids.
 */
#include <gtest/gtest.h>

#include <string>

#include "grid_file_fixture.h"
#include "grids/coordinate_system.h"
#include "grids/grid_format.h"
#include "grids/markers.h"

namespace velmora {
namespace {

using testing::files_in;
using testing::write_to;

// Here xmin and ymin are centres: the corner plus half of 30.70955. The z range is set by hand and
// does not follow from the cells a test fills in.
grid_header lattice(int ncols, int nrows) {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = ncols;
    h.nrows = nrows;
    h.dx = h.dy = 30.70955;
    h.xmin = 2600000.123456 + h.dx / 2;
    h.ymin = 1200000.654321 + h.dy / 2;
    h.xmax = h.xmin + (ncols - 1) * h.dx;
    h.ymax = h.ymin + (nrows - 1) * h.dy;
    h.zmin = -1;
    h.zmax = 9;
    h.nodata = -9999;
    h.coordinate_system = coordinate_system_from("EPSG:2056");
    return h;
}

struct read_back {
    bool ok;
    grid_header header;
    value_grid values;
    scripted_platform ui;
};

// The name handed over is "g" whatever the path, so a message that names text.tif must have taken
// that from the path.
void read_into(read_back& r, const std::string& path) {
    r.ok = show_outcome(r.ui, read_grid(r.ui, r.values, r.header, "g", path));
}

// Case and surrounding blanks do not matter, and only the last ending counts, so dem.tiff.asc is
// an Esri grid.
TEST(GeoTiff, FormatFollowsTheEnding) {
    EXPECT_EQ(grid_format_of("dem.tif"), geotiff_format);
    EXPECT_EQ(grid_format_of(" DEM.TIFF "), geotiff_format);
    EXPECT_EQ(grid_format_of("dem.tiff.asc"), esri_format);
    EXPECT_EQ(grid_format_of("dem.tf"), unknown_format);
}

TEST(GeoTiff, ValuesComeBackUnroundedWithTheRecordAnEsriGridGives) {
    temp_dir dir;
    grid_header h = lattice(5, 4);
    // A lattice whose corner both files hold exactly: the records then agree
    // to the last bit (other corners agree to rounding, see the GDAL tests).
    h.dx = h.dy = 2.5;
    // The corner is 2600001.25 - 1.25 = 2600000, and all three numbers are exact in binary, so no
    // rounding enters.
    h.xmin = 2600001.25;
    h.ymin = 1200001.25;
    h.xmax = h.xmin + 4 * 2.5;
    h.ymax = h.ymin + 3 * 2.5;
    coded_grid g;
    g.values.resize(4, 5);
    // Cells 1, 7, 13 and 19 are left empty.
    for (std::size_t i = 0; i < g.values.size(); ++i)
        g.values.data()[i] = i % 6 == 1 ? empty_marker : 0.123f * float(i);
    scripted_platform ui;
    ASSERT_EQ(write_to(ui, dir.file("g.tif"), h, g, geotiff_format), 0);
    ASSERT_EQ(write_to(ui, dir.file("g.asc"), h, g, esri_format), 0);
    // Only the GeoTIFF: its coordinate system is inside, no .prj beside it.
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"g.asc", "g.prj", "g.tif"}));

    read_back tif, asc;
    read_into(tif, dir.file("g.tif"));
    read_into(asc, dir.file("g.asc"));
    ASSERT_TRUE(tif.ok) << ::testing::PrintToString(tif.ui.message_texts());
    ASSERT_TRUE(asc.ok);
    // Fields that may rightly differ are copied over from the Esri record first, so that the
    // single comparison below covers all the others. The coordinate systems are compared by
    // same_coordinate_system before the copy, since their texts need not be equal.
    grid_header same = tif.header;
    same.file_name = asc.header.file_name;
    same.zmax = asc.header.zmax;  // the text keeps one decimal of the largest value
    EXPECT_TRUE(same_coordinate_system(same.coordinate_system, asc.header.coordinate_system));
    same.coordinate_system = asc.header.coordinate_system;
    EXPECT_EQ(same, asc.header);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            // An empty cell does not come back as the marker but as the nodata value of the
            // header.
            const float v = g.values(r, c);
            EXPECT_EQ(tif.values(r, c), v == empty_marker ? -9999.0f : v) << r << "," << c;
        }
}

// The tiles are compressed on several threads; the file must not depend on
// which thread finished first.
TEST(GeoTiff, ManyTilesGiveTheSameBytesEveryTime) {
    temp_dir dir;
    // Neither side is a multiple of 256: 1100 = 4 * 256 + 76 and 900 = 3 * 256 + 132, so the last
    // tile column and row are only partly covered.
    const grid_header h = lattice(1100, 900);  // 5 x 4 tiles of 256 x 256
    coded_grid g;
    g.values.resize(900, 1100);
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same cells on every run.
    // The shift leaves 20 bits, which a float holds exactly before the scaling.
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < g.values.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        g.values.data()[i] = state % 97 == 0 ? empty_marker : float(state >> 12) * 0.01f;
    }
    scripted_platform ui;
    ASSERT_EQ(write_to(ui, dir.file("first.tif"), h, g, geotiff_format), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(write_to(ui, dir.file("again.tif"), h, g, geotiff_format), 0);
        ASSERT_EQ(read_bytes(dir.file("again.tif")), read_bytes(dir.file("first.tif")));
    }
    read_back r;
    read_into(r, dir.file("first.tif"));
    ASSERT_TRUE(r.ok);
    // Empty cells are passed over because they read back as nodata, not as the marker.
    for (std::size_t i = 0; i < g.values.size(); ++i)
        if (g.values.data()[i] != empty_marker) ASSERT_EQ(r.values.data()[i], g.values.data()[i]);
}

TEST(GeoTiff, CodesComeBackWholeWithNodataInTheEmptyCells) {
    temp_dir dir;
    grid_header h = lattice(3, 2);
    h.zmax = 40000;  // beyond what the text formats take; a GeoTIFF holds it
    coded_grid g;
    // With ready set the writer takes the codes, and values can stay empty.
    g.ready = true;
    g.codes.resize(2, 3);
    // Code -1 marks the empty cell. The others run from 0 to 50000, whole numbers that a float
    // holds exactly, so the comparison below can be strict.
    for (std::size_t i = 0; i < g.codes.size(); ++i)
        g.codes.data()[i] = i == 2 ? -1 : std::int32_t(i * 10000);
    scripted_platform ui;
    ASSERT_EQ(write_to(ui, dir.file("c.tiff"), h, g, geotiff_format), 0);
    read_back back;
    read_into(back, dir.file("c.tiff"));
    ASSERT_TRUE(back.ok);
    for (std::size_t i = 0; i < g.codes.size(); ++i)
        EXPECT_EQ(back.values.data()[i], i == 2 ? -9999.0f : float(i * 10000)) << i;
}

TEST(GeoTiff, AFailedWriteLeavesThePreviousFileAndNoTemporary) {
    temp_dir dir;
    dir.write("g.tif", "previous bytes");
    scripted_platform ui;
    // The output is opened here and not by write_to, because the write limit has to be set after
    // opening and before write_grid takes the output over.
    grid_output out;
    ASSERT_TRUE(show_outcome(ui, open_for_output(dir.file("g.tif"), out)));
    out.fail_writes_after(64);
    coded_grid g;
    g.values.resize(4, 5, 1.5f);
    EXPECT_FALSE(show_outcome(
        ui, write_grid(ui, lattice(5, 4), std::move(out), g, "g.tif", geotiff_format)));
    EXPECT_FALSE(ui.message_texts().empty());
    EXPECT_EQ(read_bytes(dir.file("g.tif")), "previous bytes");
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"g.tif"});
}

TEST(GeoTiff, HostileOrUnfitRastersAreRefusedWithAMessageNamingTheFile) {
    struct row {
        const char* name;
        std::string bytes;
        const char* message;
    } rows[] = {
        {"text.tif", "not a raster at all", "text.tif: not a raster GDAL can read"},
        {"empty.tif", "", "empty.tif: not a raster GDAL can read"},
    };
    for (const row& r : rows) {
        temp_dir dir;
        read_back back;
        read_into(back, dir.write(r.name, r.bytes));
        EXPECT_FALSE(back.ok) << r.name;
        ASSERT_FALSE(back.ui.message_texts().empty()) << r.name;
        // Only the start of the message is compared, so further detail may follow it.
        EXPECT_EQ(back.ui.message_texts()[0].rfind(r.message, 0), 0u) << back.ui.message_texts()[0];
        // A refused file must not leave a large grid allocated.
        EXPECT_LE(back.values.size(), 4u);
    }
}

TEST(SurferBlanks, UnreachedCellsAreTheBlankOnlyWhenAsked) {
    grid_header h = lattice(3, 2);
    h.coordinate_system.clear();
    coded_grid values;
    values.values.resize(2, 3, 2.0f);
    values.values(0, 1) = empty_marker;
    coded_grid codes;
    codes.ready = true;
    codes.codes.resize(2, 3, 1);
    codes.codes(0, 1) = -1;
    // Both kinds of grid have their empty cell at row 0, column 1, and each is written twice, with
    // and without the option.
    for (const coded_grid* g : {&values, &codes}) {
        temp_dir dir;
        scripted_platform ui;
        grid_write_options blanks;
        blanks.surfer_blanks = true;
        grid_output plain_out, blank_out;
        ASSERT_TRUE(show_outcome(ui, open_for_output(dir.file("plain.grd"), plain_out)));
        ASSERT_TRUE(show_outcome(ui, open_for_output(dir.file("blank.grd"), blank_out)));
        ASSERT_TRUE(
            show_outcome(ui, write_grid(ui, h, std::move(plain_out), *g, "p", surfer_format)));
        ASSERT_TRUE(show_outcome(
            ui, write_grid(ui, h, std::move(blank_out), *g, "b", surfer_format, blanks)));
        const std::string plain = read_bytes(dir.file("plain.grd"));
        const std::string blank = read_bytes(dir.file("blank.grd"));
        // Codes print without a decimal and values with one. The cell is the middle one of its
        // row, so it has a tab on both sides, and the search cannot match part of another number.
        const std::string minus = g->ready ? "\t-1\t" : "\t-1.0\t";
        const std::string surfer = "\t1.70141E+38\t";
        EXPECT_NE(plain.find(minus), std::string::npos) << plain;
        EXPECT_EQ(plain.find(surfer), std::string::npos);
        EXPECT_NE(blank.find(surfer), std::string::npos) << blank;
        read_back back;
        read_into(back, dir.file("blank.grd"));
        ASSERT_TRUE(back.ok);
        // The blank is kept as read and not turned into the nodata value.
        EXPECT_EQ(back.values(0, 1), surfer_blank);
    }
}

}  // namespace
}  // namespace velmora
