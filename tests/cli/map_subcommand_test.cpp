// velmora-cli map: the bundled example measured as a reader sees it, and the
// refusals of bad input, which write nothing.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "grids/grid_reading.h"
#include "platform/scripted_platform.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"
#include "tools/value_statistics.h"

namespace {

// VELMORA_SOURCE_DIR comes from the build, so this path points into the source tree. The tests
// only copy out of it; whatever they write goes to a temp_dir, which keeps the bundled example
// unchanged between runs.
const std::filesystem::path example = std::filesystem::path(VELMORA_SOURCE_DIR) / "examples/alpine";

// The example's project and grids in a fresh folder, run once.
struct example_run {
    temp_dir dir;
    // The output folder is made by hand before the run, since the velocity grid is later read from
    // output/velocity.asc. A failed run is recorded with EXPECT, because ASSERT returns from its
    // function and cannot be used in a constructor; the test body therefore goes on after a
    // failure here.
    example_run() {
        for (const char* name : {"alpine.prc", "dem.asc", "sources.asc"})
            std::filesystem::copy_file(example / name, dir.path() / name);
        std::filesystem::create_directory(dir.path() / "output");
        EXPECT_EQ(run_cli({"run", dir.file("alpine.prc"), "--quiet"}).code, 0);
    }
};

// Two rows of three cells, north row first, with one NODATA cell and one value below zero. Tests
// compare the file with this very string afterwards, so it also serves as proof that an input was
// not written to.
const std::string small_grid =
    "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n"
    "1.5 2 -9999\n-1 3 4\n";

TEST(MapSubcommand, TheBundledExampleReadsAsAMap) {
    example_run run;
    const std::string png = run.dir.file("velocity_map.png");
    const cli_result r = run_cli({"map", run.dir.file("alpine.prc"), png, "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The copy of the example leaves its .prj files behind.
    EXPECT_EQ(r.err,
              "Warning: dem.asc: coordinate system unknown: cells taken as metres\n"
              "Warning: velocity.asc: the reach touches the DEM's frame (386 cells reached on the "
              "outer cells): the runout may continue beyond the DEM\n");

    velmora::scripted_platform ui;
    velmora::value_grid values;
    velmora::grid_header header;
    ASSERT_TRUE(velmora::show_outcome(ui, velmora::read_grid(ui, values, header, "velocity.asc",
                                                             run.dir.file("output/velocity.asc"))));
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    // A world file holds six numbers in a fixed order: pixel width, two rotation terms, pixel
    // height, then x and y of the centre of the top left pixel. The reading order below must
    // follow it, which is why e comes before c.
    std::istringstream world(read_bytes(run.dir.file("velocity_map.pgw")));
    double a, d, b, e, c, f;
    world >> a >> d >> b >> e >> c >> f;
    // The world file: square pixels of a whole fraction of the 5 m cell, no rotation.
    EXPECT_EQ(d, 0);
    EXPECT_EQ(b, 0);
    // Pixel rows run downwards while y grows northwards, so the pixel height is negative and
    // equals the width only after the change of sign.
    EXPECT_EQ(a, -e);
    // The remainder is compared with exactly 0. For a 5 m cell a pixel of 1.25 m passes, four to
    // the cell, while 2 m would leave 1 and put cell borders inside pixels.
    EXPECT_EQ(std::fmod(header.dx, a), 0) << a;

    std::map<QRgb, int> reached;
    std::set<int> greys;
    int reached_cells = 0;
    for (int row = 0; row < header.nrows; ++row)
        for (int col = 0; col < header.ncols; ++col) {
            // The pixel the world file puts the cell's centre on.
            const double x = header.xmin + col * header.dx;
            // Row 0 is the southern row here, as y grows with the row number. No half cell is
            // added, because xmin and ymin are already the centre of the corner cell.
            const double y = header.ymin + row * header.dy;
            // Since c and f are pixel centres, the quotient is a whole number at a centre, and
            // adding 0.5 before floor rounds to the nearest pixel: 7.4 pixels from c becomes
            // floor(7.9) = 7. For rows both y - f and e are negative, so the index counts down
            // from the top.
            const QRgb pixel = image.pixel(static_cast<int>(std::floor((x - c) / a + 0.5)),
                                           static_cast<int>(std::floor((y - f) / e + 0.5)));
            if (velmora::is_valid_cell(values(row, col), header.nodata,
                                       velmora::cell_kind::result)) {
                ++reached[pixel];
                ++reached_cells;
            } else {
                // Equal red, green and blue mean that the cell shows shading alone. A tint here
                // would make an unreached cell look reached.
                EXPECT_EQ(qRed(pixel), qGreen(pixel));
                EXPECT_EQ(qRed(pixel), qBlue(pixel));
                greys.insert(qRed(pixel));
            }
        }
    // Stops the test when no cell was reached: the share check would hold with 0 <= 0, and the
    // percentage printed below would divide by zero.
    ASSERT_GT(reached_cells, 0);
    int largest = 0;
    for (const auto& [colour, cells] : reached) largest = std::max(largest, cells);
    // Together these limits catch a ramp that has collapsed: many colours must occur, and no
    // single one may cover more than a quarter of the reach. The quarter is an integer division,
    // so 1003 reached cells would allow 250 of one colour.
    EXPECT_GE(reached.size(), 32u);
    EXPECT_LE(largest, reached_cells / 4);
    EXPECT_GE(greys.size(), 16u);
    std::printf("reached cells %d in %zu colours, largest share %.2f %%; %zu grey levels\n",
                reached_cells, reached.size(), 100.0 * largest / reached_cells, greys.size());
}

TEST(MapSubcommand, PdfAndSvgAreWritten) {
    temp_dir dir;
    const std::string grid = dir.write("g.asc", small_grid);
    for (const char* name : {"m.pdf", "m.svg"}) {
        const cli_result r = run_cli({"map", grid, dir.file(name), "--quantity", "energy"});
        EXPECT_EQ(r.code, 0) << r.err;
        const std::string bytes = read_bytes(dir.file(name));
        // The third letter of the name tells the formats apart, p in m.pdf and s in m.svg. The PDF
        // is checked for its signature only; the legend text is looked for just in the SVG.
        EXPECT_NE(bytes.find(name[2] == 'p' ? "%PDF" : "<svg"), std::string::npos);
        if (name[2] == 's') {
            EXPECT_NE(bytes.find("Block energy [kJ]"), std::string::npos);
        }
    }
}

TEST(MapSubcommand, AnglesAndProbabilitiesOfAProjectReadWithTheirOwnLegend) {
    // A 4 x 4 DEM of 10 m cells falling 10 m a row to the south, one source
    // cell in the top row.
    temp_dir dir;
    // The DEM and the source grid share this header, so their cells coincide one to one.
    const std::string head =
        "ncols 4\nnrows 4\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n";
    const std::string dem =
        dir.write("dem.asc", head + "40 40 40 40\n30 30 30 30\n20 20 20 20\n10 10 10 10\n");
    dir.write("src.asc", head +
                             "-9999 0 -9999 -9999\n-9999 -9999 -9999 -9999\n"
                             "-9999 -9999 -9999 -9999\n-9999 -9999 -9999 -9999\n");
    const std::string project = dir.write(
        "p.prc",
        "Comment:\tslope\nDTM_filename:\tdem.asc\nSource_point_file_name:\tsrc.asc\n"
        "Output_file:\tout.asc\nMethod:\t0\nAngle_option:\t0\nUse_all_values:\t1\n"
        "Cone_angle:\t30.0\nMean_bloc_mass:\t0.0\nSpeed_factor:\t1.0\nValue_method:\t0\n");
    const std::string angles = dir.file("angles.asc");
    // The steps form a chain: angles writes the grid that probability reads, and the maps below
    // read both. Each step is an ASSERT because the next one has no input without it.
    ASSERT_EQ(run_cli({"angles", project, angles, "--quiet"}).code, 0);
    const std::string probability = dir.file("p.asc");
    ASSERT_EQ(
        run_cli({"probability", angles, probability, "--mean", "40", "--sd", "5", "--quiet"}).code,
        0);
    struct legend_case {
        std::vector<std::string> args;
        std::vector<std::string> texts;  // in the SVG
    };
    // The first three rows give no --quantity, so the legend has to follow from the grid that
    // angles or probability wrote. The last two force a legend onto a plain DEM. Brackets as in
    // ">1.00<" match a whole SVG text, so a longer number such as 11.00 would not do.
    const legend_case cases[] = {
        {{"map", angles, dir.file("a.svg"), "--dem", dem}, {"Reach angle [\u00b0]", "90.0"}},
        {{"map", probability, dir.file("b.svg")}, {"Probability of reach", ">1.00<", ">0.00<"}},
        {{"map", angles, dir.file("c.svg"), "--dem", dem, "--hillshade", "multi"},
         {"Multi-directional hillshade"}},
        {{"map", dem, dir.file("d.svg"), "--quantity", "angle"}, {"Reach angle [\u00b0]"}},
        {{"map", dem, dir.file("e.svg"), "--quantity", "probability"}, {"Probability of reach"}},
    };
    for (const legend_case& k : cases) {
        const cli_result r = run_cli(k.args);
        ASSERT_EQ(r.code, 0) << k.args[2] << ": " << r.err;
        const std::string svg = read_bytes(k.args[2]);
        for (const std::string& text : k.texts)
            EXPECT_NE(svg.find(text), std::string::npos) << k.args[2] << ": " << text;
    }
}

TEST(MapSubcommand, BadInputIsRefusedAndWritesNothing) {
    temp_dir dir;
    const std::string grid = dir.write("g.asc", small_grid);
    const std::string other_size = dir.write(
        "coarse.asc", "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 20\n1 2 3\n4 5 6\n");
    // Size and cells agree with the small grid, which spans 0 to 30 m in x, but this one starts at
    // 5000 m, so only the position can be the reason for the refusal.
    const std::string far_away = dir.write(
        "far.asc", "ncols 3\nnrows 2\nxllcorner 5000\nyllcorner 0\ncellsize 10\n1 2 3\n4 5 6\n");
    const std::string existing = dir.write("old.png", "previous bytes");
    struct bad_case {
        std::vector<std::string> args;
        std::string message;  // a part of the message
        int code;
    };
    const std::string out = dir.file("new.png");
    // The rows reach different checks: "2,5,5" shows that equal class limits do not count as
    // increasing, and old.png is a target that already exists. The last row names the input
    // itself, whose ending is not a picture's either, yet the message wanted is the one about
    // overwriting.
    const bad_case cases[] = {
        {{"map", grid, out, "--ramp", "rainbow"}, "the ramps are viridis, magma, inferno", 1},
        {{"map", grid, out, "--classes", "2,5,5"}, "must increase", 1},
        {{"map", grid, out, "--classes", "2,x"}, "\"x\" is not a number", 1},
        {{"map", grid, out, "--dem", other_size}, "the same cell size", 1},
        {{"map", grid, out, "--dem", far_away}, "does not overlap", 1},
        {{"map", grid, dir.file("map.jpg")}, "must end in .png, .pdf or .svg", 1},
        {{"map", grid, dir.file("missing/m.png")}, "could not be written", 1},
        {{"map", grid, grid + ".png", "--ramp", "nope"}, "Unknown colour ramp", 1},
        {{"map", grid, existing, "--dem", other_size}, "coarse.asc", 1},
        {{"map", grid, dir.file("g.asc")}, "would overwrite its input", 1},
    };
    for (const bad_case& k : cases) {
        const cli_result r = run_cli(k.args);
        EXPECT_EQ(r.code, k.code) << k.args[3];
        EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
    }
    // Checked once after all rows, so a file left by any of them shows up. The world file is
    // looked for as well, since it is written beside the picture under its own name.
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.pgw")));
    EXPECT_EQ(read_bytes(existing), "previous bytes");
    EXPECT_FALSE(std::filesystem::exists(dir.file("old.pgw")));
    EXPECT_EQ(read_bytes(grid), small_grid);
    // Nothing but the inputs and the untouched file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              4);
}

// GDAL, as QGIS uses it, places the PNG by its world file and knows its
// coordinate system from the side file.
TEST(MapSubcommand, APngCarriesItsCoordinateSystemForGdal) {
    example_run run;
    for (const char* name : {"dem.prj", "sources.prj"})
        std::filesystem::copy_file(example / name, run.dir.path() / name);
    // The run in the constructor happened without the .prj files. Running again once they are in
    // place makes the result anew with the coordinate system known, before the map is drawn from
    // it.
    ASSERT_EQ(run_cli({"run", run.dir.file("alpine.prc"), "--quiet"}).code, 0);
    const std::string png = run.dir.file("map.png");
    ASSERT_EQ(run_cli({"map", run.dir.file("alpine.prc"), png, "--quiet"}).code, 0);
    ASSERT_TRUE(std::filesystem::exists(png + ".aux.xml"));
    const std::string info = run.dir.file("info.txt");
    const std::string command = "gdalinfo " + shell_quoted(png) + " > " + shell_quoted(info);
    // The output goes through a file because std::system returns a status and no text. The test
    // needs gdalinfo on the path and has no skip for a machine without it.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string text = read_bytes(info);
    EXPECT_NE(text.find("CH1903+ / LV95"), std::string::npos) << text;
    EXPECT_NE(text.find("Origin = (2599725.0"), std::string::npos) << text;

    // A grid without a system gets a world file and no side file.
    const std::string plain = run.dir.write("plain.asc", small_grid);
    const std::string plain_png = run.dir.file("plain.png");
    // The folder holds dem.prj and sources.prj by now, but none named after plain.asc, so this
    // also shows that a neighbour's system is not borrowed. The world file replaces the ending
    // .png, while the side file's name is added after it.
    ASSERT_EQ(run_cli({"map", plain, plain_png, "--quiet"}).code, 0);
    EXPECT_TRUE(std::filesystem::exists(run.dir.file("plain.pgw")));
    EXPECT_FALSE(std::filesystem::exists(plain_png + ".aux.xml"));
}

TEST(MapSubcommand, AnOutputThatIsAnInputIsRefused) {
    temp_dir dir;
    // With an ending that map accepts for its output, the refusal can only come from the
    // comparison of the two paths.
    const std::string grid = dir.write("g.png", small_grid);  // a grid whose name ends .png
    const cli_result r = run_cli({"map", grid, grid, "--quantity", "value"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("would overwrite its input"), std::string::npos) << r.err;
    EXPECT_EQ(read_bytes(grid), small_grid);
}

}  // namespace
