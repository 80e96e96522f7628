// velmora-cli frequency and hazard as a user's script runs them: the
// frequency of a plane against its closed form, rates per cell against one
// rate, the class grid and its zones read back by GDAL's own tools, and the
// refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/plane_grids.h"
#include "support/temp_dir.h"

namespace {

// Runs the frequency, hazard and report subcommands on grids small enough to work out by hand.
// project() supplies the DEM, the source and a project for the frequency and report tests, while
// write_frequencies() gives the hazard tests ready grids, so they need no earlier run. Results are
// read back from the written files, through esri_cells() for cell values and output_of() for what
// the GDAL tools print. Angles are computed in radians and divided by this constant to get
// degrees.
constexpr double degree = 3.14159265358979323846 / 180.0;

// Writes the DEM and the source beside the project, which names them without a folder, and returns
// the path of p.prc.
std::string project(const temp_dir& dir, const std::string& mass) {
    dir.write("dem.asc", plane_dem);
    dir.write("src.asc", one_source);
    return dir.write("p.prc",
                     "DTM_filename:\tdem.asc\r\nSource_point_file_name:\tsrc.asc\r\n"
                     "Output_file:\tout.asc\r\nMethod:\t2\r\nAngle_option:\t0\r\n"
                     "Use_all_values:\t1\r\nCone_angle:\t30\r\nMean_bloc_mass:\t" +
                         mass + "\r\nSpeed_factor:\t1.0\r\nValue_method:\t0\r\n");
}

// The cells of an ESRI grid, north row first, NODATA as NaN.
std::vector<double> esri_cells(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    double nodata = 0;
    // Six key and value pairs must precede the cells. With one pair fewer, the first two cell
    // values would be taken as the sixth pair and lost.
    for (int line = 0; line < 6; ++line) {
        in >> word;
        if (word == "NODATA_value")
            in >> nodata;
        else
            in >> word;
    }
    std::vector<double> cells;
    // Both numbers are parsed from the same text, so the exact comparison with nodata holds. NaN
    // equals nothing, itself included, so empty cells have to be tested with isnan.
    double v = 0;
    while (in >> v) cells.push_back(v == nodata ? NAN : v);
    return cells;
}

// The share of a normal distribution at or below angle, by the complementary error function. An
// angle equal to the mean gives 0.5, and one standard deviation above it gives 0.841.
double normal_share(double angle, double mean, double sd) {
    return 0.5 * std::erfc(-(angle - mean) / (sd * std::sqrt(2.0)));
}

// Collects a command's standard output. The exit status is dropped, so a command that fails shows
// up as expected text that is not found. If popen gives null the text stays empty, and unique_ptr
// does not call pclose.
std::string output_of(const std::string& command) {
    std::string text;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
    return text;
}

TEST(FrequencySubcommand, APlaneBelowOneSourceGetsTheClosedForm) {
    temp_dir dir;
    const cli_result made = run_cli({"frequency", project(dir, "1000"), dir.file("f.asc"), "--rate",
                                     "0.5", "--mean", "40", "--sd", "5", "--energy", "100", "-q"});
    ASSERT_EQ(made.code, 0) << made.err;
    // The run writes one grid for all blocks and one for the threshold, named by the stem and the
    // energy: f.asc with 100 kJ gives f_100kJ.asc.
    const std::vector<double> all = esri_cells(read_bytes(dir.file("f.asc")));
    const std::vector<double> strong = esri_cells(read_bytes(dir.file("f_100kJ.asc")));
    ASSERT_EQ(all.size(), 12u);
    ASSERT_EQ(strong.size(), 12u);
    // The source is the middle of the northern row (cell 1); the plane falls
    // 10 m per 10 m southwards. 100 kJ of a 1000 kg block take a drop of
    // 2·100 000/(1000·19.62312) = 10.19 m.
    const double needed = 2.0 * 100000.0 / (1000.0 * 19.62312);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The extra 0.0001 m matters at the source cell, where d is 0: atan2 of a small
            // positive height over 0 is 90 degrees, so the full rate is expected there. Without it
            // the angle would come out as 0 and the share near 0.
            const double h = 10.0 * row + 0.0001;
            const double d = 10.0 * std::hypot(row, col - 1);
            // A block reaches a cell when its cone slope is no steeper than the line from source
            // to cell. For row 1, column 0 that line falls 10 m over 14.14 m, 35.26 degrees, so
            // the share is 0.172 and the frequency 0.086 a year.
            const double angle = std::atan2(h, d) / degree;
            const double expected = 0.5 * normal_share(angle, 40, 5);
            EXPECT_NEAR(all[row * 3 + col], expected, 1e-7) << row << "," << col;
            // The cone must pass at least needed above the ground, so its slope is bounded by the
            // line to a point that much higher than the cell. At row 2, column 1 this is atan(9.81
            // / 20) = 26.1 degrees, which gives about 0.0014 a year. In row 1 the drop of 10 m is
            // below 10.19 m and the frequency is 0.
            const double bound = std::atan2(h - needed, d) / degree;
            const double fast = h > needed ? 0.5 * normal_share(std::min(angle, bound), 40, 5) : 0;
            EXPECT_NEAR(strong[row * 3 + col], fast, 1e-7) << row << "," << col;
        }
    }
    // How each band was made, beside it for GDAL and QGIS.
    const std::string records = read_bytes(dir.file("f_100kJ.asc.aux.xml"));
    for (const std::string record :
         {"<MDI key=\"command\">frequency</MDI>", "<MDI key=\"release_rate\">0.5</MDI>",
          "<MDI key=\"slope_distribution\">normal</MDI>", "<MDI key=\"slope_mean\">40</MDI>",
          "<MDI key=\"slope_sd\">5</MDI>", "<MDI key=\"lowest_slope\">20</MDI>",
          "<MDI key=\"energy_thresholds_kJ\">100</MDI>", "<MDI key=\"least_energy_kJ\">100</MDI>"})
        EXPECT_NE(records.find(record), std::string::npos) << record << "\n" << records;
    EXPECT_NE(read_bytes(dir.file("f.asc.aux.xml")).find("<MDI key=\"least_energy_kJ\">0</MDI>"),
              std::string::npos);
    EXPECT_EQ(all[1], 0.5);
    EXPECT_EQ(strong[4], 0.0);  // 10 m below the source: not enough drop
    EXPECT_GT(strong[7], 0.0);
}

TEST(FrequencySubcommand, ARateGridGivesWhatOneRateGives) {
    temp_dir dir;
    const std::string p = project(dir, "1000");
    // Only the middle cell of the northern row holds a source, so its 0.25 is the one rate that
    // counts. The 5s, the 7 and the empty cell lie where no block starts and must leave the result
    // unchanged.
    dir.write("rates.asc", esri(3, 4, "5 0.25 7\r\n5 5 -9999\r\n5 5 5\r\n5 5 5\r\n"));
    ASSERT_EQ(
        run_cli({"frequency", p, dir.file("one.asc"), "--rate", "0.25", "--range", "20:50", "-q"})
            .code,
        0);
    // This run also names the reference engine, so the byte comparison below ties the default
    // engine to it as well as the rate grid to the single rate.
    ASSERT_EQ(run_cli({"frequency", p, dir.file("grid.asc"), "--rate-grid", dir.file("rates.asc"),
                       "--range", "20:50", "-q", "--engine", "reference"})
                  .code,
              0);
    EXPECT_EQ(read_bytes(dir.file("one.asc")), read_bytes(dir.file("grid.asc")));
}

TEST(FrequencySubcommand, RefusesWhatItCannotMeet) {
    temp_dir dir;
    const std::string p = project(dir, "1000");
    const std::string massless = dir.write("m.prc", read_bytes(p));
    {
        // Turns the copy into a project without mass and with another method. Both find calls must
        // hit: on npos replace throws out_of_range, so a change to project() cannot silently leave
        // the text as it was.
        std::string text = read_bytes(massless);
        text.replace(text.find("1000"), 4, "0");
        text.replace(text.find("Method:\t2"), 9, "Method:\t3");
        dir.write("m.prc", text);
    }
    dir.write("below.asc", esri(3, 4, "1 -1 1\r\n1 1 1\r\n1 1 1\r\n1 1 1\r\n"));
    dir.write("small.asc", esri(3, 3, "1 1 1\r\n1 1 1\r\n1 1 1\r\n"));
    // Kept to show at the end that the row naming dem.asc as the output left the DEM untouched.
    const std::string dem = read_bytes(dir.file("dem.asc"));
    struct row {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // Values or files that cannot be used exit with 1; the last three rows are wrong combinations
    // of options and exit with 2. The message need only occur somewhere in the error output.
    const std::vector<row> rows = {
        {{p, dir.file("o.asc"), "--rate", "0", "--mean", "30", "--sd", "2"},
         1,
         "Release rate 0: it must be above 0 blocks a year"},
        {{p, dir.file("o.asc"), "--rate", "1", "--mean", "30", "--sd", "2", "--energy", "300,30"},
         1,
         "Energy thresholds: give kJ above 0, ascending"},
        {{dir.file("m.prc"), dir.file("o.asc"), "--rate", "1", "--range", "20:30", "--energy",
          "30"},
         1,
         "Energy thresholds need a block mass and a speed factor above 0: the project gives 0 kg "
         "and 1"},
        {{p, dir.file("o.asc"), "--rate", "1", "--mean", "95", "--sd", "2"},
         1,
         "Mean cone slope 95: it must lie between 0 and 90 degrees"},
        {{p, dir.file("o.asc"), "--rate-grid", dir.file("below.asc"), "--range", "20:30"},
         1,
         "below.asc: a release rate below 0 (-1)"},
        {{p, dir.file("o.asc"), "--rate-grid", dir.file("small.asc"), "--range", "20:30"},
         1,
         "small.asc: the rate grid must lie on the DEM's lattice"},
        {{p, dir.file("dem.asc"), "--rate", "1", "--range", "20:30"}, 1, "dem.asc"},
        {{p, dir.file("o.asc"), "--range", "20:30"}, 2, "--rate or --rate-grid"},
        {{p, dir.file("o.asc"), "--rate", "1", "--rate-grid", dir.file("below.asc"), "--range",
          "20:30"},
         2,
         "excludes"},
        {{p, dir.file("o.asc"), "--rate", "1"}, 2, "--mean and --sd, or --range"},
    };
    for (const row& r : rows) {
        std::vector<std::string> args{"frequency"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const cli_result done = run_cli(args);
        EXPECT_EQ(done.code, r.code) << r.message << "\n" << done.err;
        EXPECT_NE(done.err.find(r.message), std::string::npos) << done.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("o.asc"))) << r.message;
    }
    EXPECT_EQ(read_bytes(dir.file("dem.asc")), dem);
}

// Frequencies [a year] of every block, of 30 kJ and of 300 kJ, 3 x 2 cells.
void write_frequencies(const temp_dir& dir) {
    // The energy in the file name tells the thresholds apart, and the hazard command is given
    // f.asc alone. From file to file a cell's frequency never rises: the fifth goes 0.5, 0.5,
    // 0.004.
    dir.write("f.asc", esri(3, 2, "0 0.001 0.05\r\n0.5 0.5 -9999\r\n"));
    dir.write("f_30kJ.asc", esri(3, 2, "0 0 0\r\n0.02 0.5 -9999\r\n"));
    dir.write("f_300kJ.asc", esri(3, 2, "0 0 0\r\n0 0.004 -9999\r\n"));
}

TEST(HazardSubcommand, ClassesZonesAndColoursAsGdalReadsThem) {
    temp_dir dir;
    write_frequencies(dir);
    const cli_result text = run_cli({"hazard", dir.file("f.asc"), dir.file("h.asc"), "-q"});
    ASSERT_EQ(text.code, 0) << text.err;
    // none, residual (once in 1000 years), medium (weak blocks every 20
    // years); medium (30 kJ every 50 years), high (300 kJ every 250 years),
    // empty.
    const std::vector<double> classes = esri_cells(read_bytes(dir.file("h.asc")));
    ASSERT_EQ(classes.size(), 6u);
    // Frequency becomes a return period, 1 / 0.004 = 250 years, which picks the matrix column,
    // while the energy picks the row. The fifth cell reaches high twice: by 30 kJ every 2 years
    // and by 300 kJ every 250.
    const double expected[] = {0, 1, 3, 3, 4, NAN};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(classes[i], expected[i]) << i;
    EXPECT_TRUE(std::isnan(classes[5]));
    const std::string style = read_bytes(dir.file("h.qml"));
    EXPECT_NE(
        style.find("<paletteEntry value=\"4\" color=\"#e6141e\" alpha=\"255\" label=\"high\"/>"),
        std::string::npos)
        << style;

    const cli_result tiff = run_cli(
        {"hazard", dir.file("f.asc"), dir.file("h.tif"), "--zones", dir.file("z.gpkg"), "-q"});
    ASSERT_EQ(tiff.code, 0) << tiff.err;
    const std::string info = output_of("gdalinfo " + shell_quoted(dir.file("h.tif")));
    EXPECT_NE(info.find("Type=Byte"), std::string::npos) << info;
    EXPECT_NE(info.find("NoData Value=255"), std::string::npos) << info;
    EXPECT_NE(info.find("Color Table"), std::string::npos) << info;
    EXPECT_NE(info.find("4: 230,20,30,255"), std::string::npos) << info;
    const std::string records =
        output_of("gdalinfo -mdd VELMORA " + shell_quoted(dir.file("h.tif")));
    EXPECT_NE(records.find("matrix=Swiss staircase"), std::string::npos) << records;
    EXPECT_NE(records.find("matrix_rows=intensity,lowest energy kJ,30,100,300,inf; "
                           "strong,300,high,high,high,residual; medium,30,high,medium,medium,"
                           "residual; weak,0,medium,low,low,residual"),
              std::string::npos)
        << records;
    const std::string back = output_of("gdal_translate -q -of AAIGrid " +
                                       shell_quoted(dir.file("h.tif")) + " /vsistdout/");
    const std::vector<double> read_back = esri_cells(back);
    ASSERT_EQ(read_back.size(), 6u) << back;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(read_back[i], expected[i]) << i;

    // Every class cell is a zone of its own: the two medium cells touch
    // only at a corner.
    const std::string zones = output_of(
        "ogrinfo -q -dialect sqlite -sql \"SELECT class, code, area_m2, ST_Area(geom) AS a, "
        "energy_kJ, frequency FROM zones ORDER BY code, area_m2\" " +
        shell_quoted(dir.file("z.gpkg")));
    const std::vector<std::string> lines = {
        "class (String) = residual",
        "area_m2 (Real) = 100",
        "a (Real) = 100",
        "energy_kJ (Real) = 0",
        "class (String) = medium",
        "area_m2 (Real) = 100",
        "a (Real) = 100",
        "energy_kJ (Real) = 0",
        "frequency (Real) = 0.05",
        "class (String) = medium",
        "energy_kJ (Real) = 30",
        "frequency (Real) = 0.5",
        "class (String) = high",
        "area_m2 (Real) = 100",
        "energy_kJ (Real) = 300",
    };
    // Each search starts where the last match began, so the lines must occur in this order, and
    // neighbouring entries have to differ or both would match the same text. In the second medium
    // zone energy_kJ is 30 while frequency is 0.5, the value in f.asc, not the 0.02 of f_30kJ.asc.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        at = zones.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << zones;
    }
    // Six cells give four zones: the cell of class none and the empty one make none.
    EXPECT_NE(output_of("ogrinfo -q -sql \"SELECT COUNT(*) FROM zones\" " +
                        shell_quoted(dir.file("z.gpkg")))
                  .find("COUNT(*) (Integer) = 4"),
              std::string::npos);
}

TEST(HazardSubcommand, AMatrixFileReplacesTheDefault) {
    temp_dir dir;
    write_frequencies(dir);
    // One column, one intensity: any block once in 10 years is high.
    dir.write("m.csv", "intensity,lowest energy kJ,10\nany,0,high\n");
    const cli_result done = run_cli(
        {"hazard", dir.file("f.asc"), dir.file("h.asc"), "--matrix", dir.file("m.csv"), "-q"});
    ASSERT_EQ(done.code, 0) << done.err;
    const std::vector<double> classes = esri_cells(read_bytes(dir.file("h.asc")));
    // A limit of 10 years means at least 0.1 a year. 0.05 is once in 20 years, beyond the last
    // column, and gets class 0; 0.5 is once in 2 years and gets high, 4.
    const double expected[] = {0, 0, 0, 4, 4};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(classes[i], expected[i]) << i;
}

TEST(HazardSubcommand, RefusesWhatItCannotRead) {
    temp_dir dir;
    write_frequencies(dir);
    dir.write("bad.csv", "intensity,lowest energy kJ,10\nany,0,red\n");
    dir.write("m.csv", "intensity,lowest energy kJ,10\nbig,1000,high\n");
    dir.write("g_30kJ.asc", esri(3, 2, "0 0 0\r\n0 0 0\r\n"));
    dir.write("g.asc", esri(2, 2, "0 0\r\n0 0\r\n"));
    struct row {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<row> rows = {
        {{dir.file("f.asc"), dir.file("h.asc"), "--matrix", dir.file("bad.csv")},
         "bad.csv: line 2: class \"red\": give none, residual, low, medium or high"},
        {{dir.file("f.asc"), dir.file("h.asc"), "--matrix", dir.file("m.csv")},
         "f_1000kJ.asc: not found; the matrix needs the frequency of blocks of at least 1000 kJ"},
        {{dir.file("g.asc"), dir.file("h.asc"), "--matrix", dir.file("m.csv")},
         "g_1000kJ.asc: not found"},
        {{dir.file("f.asc"), dir.file("f_30kJ.asc")}, "f_30kJ.asc"},
    };
    for (const row& r : rows) {
        std::vector<std::string> args{"hazard"};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const cli_result done = run_cli(args);
        EXPECT_EQ(done.code, 1) << r.message << "\n" << done.err;
        EXPECT_NE(done.err.find(r.message), std::string::npos) << done.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("h.asc")));
    }
    // g_30kJ.asc exists but has 3 columns where g.asc has 2, so the second matrix row brings in a
    // grid that does not fit.
    dir.write("n.csv", "intensity,lowest energy kJ,10\nany,0,high\nstrong,30,high\n");
    const cli_result off =
        run_cli({"hazard", dir.file("g.asc"), dir.file("h.asc"), "--matrix", dir.file("n.csv")});
    EXPECT_EQ(off.code, 1);
    EXPECT_NE(off.err.find("g_30kJ.asc: not on the lattice of g.asc"), std::string::npos)
        << off.err;
}

}  // namespace

namespace {

TEST(ReportSubcommand, AHazardSectionGivesTheMatrixTheAreasAndTheAssumptions) {
    temp_dir dir;
    const std::string p = project(dir, "1000");
    ASSERT_EQ(run_cli({"run", p, "-q"}).code, 0);
    write_frequencies(dir);
    // The records say 2700 kg where the project says 1000, so the text expected below shows that
    // the report takes its assumptions from the records.
    dir.write("f.asc.aux.xml",
              "<PAMDataset>\n  <Metadata domain=\"VELMORA\">\n"
              "    <MDI key=\"command\">frequency</MDI>\n"
              "    <MDI key=\"release_rate\">0.001</MDI>\n"
              "    <MDI key=\"slope_distribution\">uniform</MDI>\n"
              "    <MDI key=\"slope_range\">28:36</MDI>\n"
              "    <MDI key=\"lowest_slope\">28</MDI>\n"
              "    <MDI key=\"energy_thresholds_kJ\">30,300</MDI>\n"
              "    <MDI key=\"mean_block_mass\">2700</MDI>\n"
              "    <MDI key=\"speed_factor\">1</MDI>\n"
              "    <MDI key=\"least_energy_kJ\">0</MDI>\n"
              "  </Metadata>\n</PAMDataset>\n");
    ASSERT_EQ(run_cli({"hazard", dir.file("f.asc"), dir.file("h.tif"), "-q"}).code, 0);
    const cli_result made =
        run_cli({"report", p, dir.file("r.html"), "--hazard", dir.file("h.tif"), "-q"});
    ASSERT_EQ(made.code, 0) << made.err;
    const std::string html = read_bytes(dir.file("r.html"));
    // Areas follow from cells of 10 m by 10 m: two medium cells are 200 square metres, or 0.02 ha.
    // A class without cells, low, keeps its row with zeros.
    for (const std::string part : {
             "<tr><td>intensity \\ return period</td><td>1\u201330 years</td><td>30\u2013100 "
             "years</td><td>100\u2013300 years</td><td>over 300 years</td></tr>",
             "<tr><td>medium (E \u2265 30 kJ)</td><td "
             "style=\"background:rgb(230,20,30)\">high</td>",
             "<tr><td>high</td><td>1</td><td>100</td><td>0.01</td></tr>",
             "<tr><td>medium</td><td>2</td><td>200</td><td>0.02</td></tr>",
             "<tr><td>low</td><td>0</td><td>0</td><td>0.00</td></tr>",
             "<tr><td>residual</td><td>1</td><td>100</td><td>0.01</td></tr>",
             "<tr><td>Release rate</td><td>0.001 blocks a year from every source cell</td></tr>",
             "<tr><td>Cone slope</td><td>uniform over 28:36\u00b0; cones followed down to "
             "28\u00b0</td></tr>",
             "<tr><td>Energy thresholds</td><td>30,300 kJ (blocks of 2700 kg, speed factor "
             "1)</td></tr>",
         })
        EXPECT_NE(html.find(part), std::string::npos) << part;
    EXPECT_LT(html.find("<h2>Hazard</h2>"), html.find("<h2>Caveats</h2>"));
    // Without --hazard the report has no such section.
    ASSERT_EQ(run_cli({"report", p, dir.file("plain.html"), "-q"}).code, 0);
    EXPECT_EQ(read_bytes(dir.file("plain.html")).find("<h2>Hazard</h2>"), std::string::npos);
}

}  // namespace
