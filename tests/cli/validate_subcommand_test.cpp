// velmora-cli validate as a geologist runs it: events made from a run at a
// known slope are recovered from a mask, from a GeoPackage of deposit
// polygons and from points of blocks; and the refusals.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace {

const std::string example = std::string(VELMORA_SOURCE_DIR) + "/examples/alpine/";

// The bundled valley in LV95 in a folder of its own, as a reach project at 34°
// whose result is the mask of "observed" cells.
struct valley {
    temp_dir dir;
    std::string project;
    // Copies the inputs so that the .prj, the project and the mask land in a folder of this test
    // alone, where the project's relative names resolve. The order is fixed: the run needs the
    // copies and the project, and later commands need mask34.asc. EXPECT is used because gtest's
    // ASSERT macros return and cannot stand in a constructor, so a failed step is reported but the
    // test goes on.
    valley() {
        std::filesystem::copy_file(example + "dem.asc", dir.file("dem.asc"));
        std::filesystem::copy_file(example + "sources.asc", dir.file("sources.asc"));
        // Gives the DEM the coordinate system LV95, without which vector events are refused, as
        // the last test shows.
        EXPECT_EQ(shell("gdalsrsinfo --single-line -o wkt_esri EPSG:2056 >dem.prj"), 0);
        project = dir.write("reach34.prc",
                            "DTM_filename:\tdem.asc\r\nSource_point_file_name:\tsources.asc\r\n"
                            "Output_file:\tmask34.asc\r\nMethod:\t0\r\nAngle_option:\t0\r\n"
                            "Use_all_values:\t0\r\nCone_angle:\t34\r\n");
        const cli_result made = run_cli({"run", project, "--quiet"});
        EXPECT_EQ(made.code, 0) << made.err;
    }
    // Runs a command line in the test's folder, so callers can use bare file names. The path is
    // quoted for the shell. The result is whatever std::system returns, where 0 means success.
    int shell(const std::string& command) const {
        return std::system(
            ("cd " + shell_quoted(dir.path().string()) + " && " + command + " 2>/dev/null")
                .c_str());
    }
};

// One line of the CSV, holding just the columns the tests compare; hit_rate and false_alarm_rate
// are left out. blocks stays text because an empty field, for events that are not points, must be
// told apart from a share of 0.
struct table_row {
    double slope = 0;
    long long tp = 0, fp = 0, fn = 0, tn = 0;
    double tss = 0;
    std::string blocks;
};

// Parses the CSV that validate writes, after checking the header on which the fixed column indexes
// below depend. The function returns a value, so it reports trouble with EXPECT and leaves a bad
// line out of the result; a caller's check on the row count then notices it too.
std::vector<table_row> read_table(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "slope,tp,fp,fn,tn,hit_rate,false_alarm_rate,tss,blocks_reached");
    std::vector<table_row> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string part;
        while (std::getline(fields, part, ',')) f.push_back(part);
        // getline yields no field after a trailing comma, so a line with an empty blocks_reached
        // gives 8 parts; this adds the ninth.
        if (line.back() == ',') f.push_back("");
        EXPECT_EQ(f.size(), 9u) << line;
        if (f.size() != 9) continue;
        rows.push_back({std::stod(f[0]), std::stoll(f[1]), std::stoll(f[2]), std::stoll(f[3]),
                        std::stoll(f[4]), std::stod(f[7]), f[8]});
    }
    return rows;
}

// Takes the slope with the highest tss; the strict comparison keeps the first of equal rows. at()
// throws on an empty table instead of reading past its end.
double best_slope(const std::vector<table_row>& rows) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].tss > rows[best].tss) best = i;
    return rows.at(best).slope;
}

// Reads the number right after the label; stod stops at the first character that does not belong
// to it. A missing label is reported and gives 0, which also fails the callers' lower bounds.
double summary_number(const std::string& out, const std::string& label) {
    const auto at = out.find(label);
    EXPECT_NE(at, std::string::npos) << out;
    return at == std::string::npos ? 0 : std::stod(out.substr(at + label.size()));
}

TEST(ValidateSubcommand, RecoversTheSlopeOfTheRunThatMadeTheEvents) {
    valley v;
    // The mask itself, then its cells as deposit polygons in a GeoPackage.
    ASSERT_EQ(v.shell("gdal_polygonize.py -q mask34.asc -f GPKG zones.gpkg zones DN && "
                      "ogr2ogr -where \"DN = 1\" -a_srs EPSG:2056 deposits.gpkg zones.gpkg"),
              0);
    for (const std::string observed : {"mask34.asc", "deposits.gpkg"}) {
        const cli_result r = run_cli({"validate", v.project, "--observed", v.dir.file(observed),
                                      "--slopes", "30:38:0.5", "--out", v.dir.file("table.csv"),
                                      "--plot", v.dir.file("plot.png"), "--quiet"});
        ASSERT_EQ(r.code, 0) << observed << ": " << r.err;
        const std::vector<table_row> rows = read_table(read_bytes(v.dir.file("table.csv")));
        // From 30 to 38 in steps of 0.5 with both ends included: 8 / 0.5 + 1 = 17.
        ASSERT_EQ(rows.size(), 17u) << observed;
        EXPECT_NEAR(best_slope(rows), 34.0, 0.5) << observed;
        EXPECT_GT(summary_number(r.out, "Area under the ROC curve: "), 0.95) << r.out;
        EXPECT_EQ(rows[0].blocks, "") << observed;  // no blocks for areas
        // A PNG file starts with one non-text byte followed by these three letters.
        EXPECT_EQ(read_bytes(v.dir.file("plot.png")).substr(1, 3), "PNG") << observed;
    }
}

TEST(ValidateSubcommand, AStudyAreaLimitsTheCellsCounted) {
    valley v;
    // The deposits themselves as the study area: every counted cell is observed.
    ASSERT_EQ(v.shell("gdal_polygonize.py -q mask34.asc -f GPKG zones.gpkg zones DN && "
                      "ogr2ogr -where \"DN = 1\" -a_srs EPSG:2056 deposits.gpkg zones.gpkg"),
              0);
    const cli_result r = run_cli({"validate", v.project, "--observed", v.dir.file("mask34.asc"),
                                  "--area", v.dir.file("deposits.gpkg"), "--slopes", "30:38:2",
                                  "--out", v.dir.file("t.csv"), "--quiet"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<table_row> rows = read_table(read_bytes(v.dir.file("t.csv")));
    // 30, 32, 34, 36 and 38, so rows[0] is the lowest slope and rows[4] the highest.
    ASSERT_EQ(rows.size(), 5u);
    for (const table_row& row : rows) {
        EXPECT_EQ(row.fp + row.tn, 0) << row.slope;
        EXPECT_GT(row.tp, 0) << row.slope;
    }
    EXPECT_EQ(rows[0].fn, 0);  // 30° reaches all of the 34° reach
    EXPECT_GT(rows[4].fn, 0);  // 38° does not
    // Points do not make an area.
    const std::string points = v.dir.write(
        "blocks.geojson",
        R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":)"
        R"("urn:ogc:def:crs:EPSG::2056"}},"features":[{"type":"Feature","properties":{},)"
        R"("geometry":{"type":"Point","coordinates":[2600502.5,1201002.5]}}]})");
    const cli_result refused = run_cli({"validate", v.project, "--observed",
                                        v.dir.file("mask34.asc"), "--area", points, "--quiet"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("not points"), std::string::npos) << refused.err;
}

TEST(ValidateSubcommand, PointsCountAsTheCellsTheyFallIn) {
    valley v;
    // Three blocks, two of them in one cell (2600502.5, 1201002.5 is a cell centre),
    // and the same cells as a grid mask.
    const std::string points = v.dir.write(
        "blocks.geojson",
        R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":)"
        R"("urn:ogc:def:crs:EPSG::2056"}},"features":[)"
        R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[2600502.5,1201002.5]}},)"
        R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[2600503,1201003]}},)"
        R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[2601502.5,1200102.5]}}]})");
    // Burns the points into a grid of zeros with 5 m cells: 3000 / 5 = 600 cells on each side. The
    // -te corners must match the DEM's, or the mask cells would not line up with those the points
    // fall in.
    ASSERT_EQ(v.shell("gdal_rasterize -q -burn 1 -init 0 -tr 5 5 -te 2600000 1200000 2603000 "
                      "1203000 -ot Int32 blocks.geojson blocks.tif && "
                      "gdal_translate -q -of AAIGrid blocks.tif blocks_mask.asc"),
              0);
    std::vector<table_row> tables[2];
    int i = 0;
    for (const std::string observed : {"blocks.geojson", "blocks_mask.asc"}) {
        const cli_result r =
            run_cli({"validate", v.project, "--observed", v.dir.file(observed), "--slopes",
                     "25:45:5", "--out", v.dir.file("t.csv"), "--quiet"});
        ASSERT_EQ(r.code, 0) << observed << ": " << r.err;
        tables[i++] = read_table(read_bytes(v.dir.file("t.csv")));
    }
    ASSERT_EQ(tables[0].size(), tables[1].size());
    for (std::size_t k = 0; k < tables[0].size(); ++k) {
        EXPECT_EQ(tables[0][k].tp, tables[1][k].tp) << k;
        EXPECT_EQ(tables[0][k].fp, tables[1][k].fp) << k;
        EXPECT_EQ(tables[0][k].fn, tables[1][k].fn) << k;
        EXPECT_EQ(tables[0][k].tn, tables[1][k].tn) << k;
        EXPECT_NE(tables[0][k].blocks, "") << k;  // the share of blocks, for points only
    }
    // Three points but two cells: x 2600502.5 and 2600503 both lie in column 100, as 502.5 / 5 =
    // 100.5 and 503 / 5 = 100.6, and their y values share a row in the same way. Each observed
    // cell is either hit or missed, so tp + fn is 2.
    EXPECT_EQ(tables[0][0].tp + tables[0][0].fn, 2);
}

TEST(ValidateSubcommand, ALayerIsChosenByNameAndDroppedFeaturesAreCounted) {
    valley v;
    // The study area (the whole DEM) as the first layer and the deposits as
    // the second, in one file.
    v.dir.write("area.geojson",
                R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":)"
                R"("urn:ogc:def:crs:EPSG::2056"}},"features":[{"type":"Feature","properties":{},)"
                R"("geometry":{"type":"Polygon","coordinates":[[[2600000,1200000],[2603000,)"
                R"(1200000],[2603000,1203000],[2600000,1203000],[2600000,1200000]]]}}]})");
    // The first ogr2ogr creates both.gpkg with the layer area, the second adds deposits through
    // -update. That order is the one in which the refusal below lists the layers.
    ASSERT_EQ(v.shell("gdal_polygonize.py -q mask34.asc -f GPKG zones.gpkg zones DN && "
                      "ogr2ogr -nln area both.gpkg area.geojson && "
                      "ogr2ogr -update -a_srs EPSG:2056 -nln deposits -where \"DN = 1\" "
                      "both.gpkg zones.gpkg"),
              0);
    // No --layer here: with two layers to choose from, the tool asks for a name instead of taking
    // the first.
    const cli_result refused =
        run_cli({"validate", v.project, "--observed", v.dir.file("both.gpkg"), "--quiet"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("both.gpkg: the file holds 2 layers (area, deposits); name the one "
                               "to read with --layer NAME"),
              std::string::npos)
        << refused.err;
    const cli_result chosen = run_cli({"validate", v.project, "--observed", v.dir.file("both.gpkg"),
                                       "--layer", "deposits", "--area", v.dir.file("both.gpkg"),
                                       "--area-layer", "area", "--slopes", "30:38:0.5", "--quiet"});
    ASSERT_EQ(chosen.code, 0) << chosen.err;
    EXPECT_GT(summary_number(chosen.out, "Area under the ROC curve: "), 0.95) << chosen.out;
    EXPECT_NE(chosen.out.find("Events: 1 feature: 1 used, 0 dropped"), std::string::npos)
        << chosen.out;
    EXPECT_EQ(chosen.err, "");

    // Blocks: one on the DEM, one far away, one of coordinates that overflow to infinity.
    const std::string points = v.dir.write(
        "blocks.geojson",
        R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":)"
        R"("urn:ogc:def:crs:EPSG::2056"}},"features":[)"
        R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[2600502.5,1201002.5]}},)"
        R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[2500000,1201002.5]}},)"
        R"({"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[1e999,1201002.5]}}]})");
    const cli_result counted =
        run_cli({"validate", v.project, "--observed", points, "--slopes", "30:38:2", "--quiet"});
    ASSERT_EQ(counted.code, 0) << counted.err;
    // The second point lies 100 km west of the valley and the third has an infinite x, so one
    // feature is left and the counts add up to 3.
    const std::string counts =
        "3 features: 1 used, 1 dropped as invalid (no geometry or a coordinate "
        "that is not a finite number), 1 outside the DEM";
    EXPECT_NE(counted.out.find("Events: " + counts), std::string::npos) << counted.out;
    // The warning carries the same counts as the summary and appears in spite of --quiet.
    // Comparing the whole stream shows there is no other text.
    EXPECT_EQ(counted.err, "Warning: " + points + ": " + counts + "\n");
    EXPECT_NE(counted.out.find("(1 blocks)"), std::string::npos) << counted.out;
}

TEST(ValidateSubcommand, RefusalsNameTheProblemAndWriteNothing) {
    valley v;
    v.dir.write(
        "line.geojson",
        R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":)"
        R"("urn:ogc:def:crs:EPSG::2056"}},"features":[{"type":"Feature","properties":{},)"
        R"("geometry":{"type":"LineString","coordinates":[[2600000,1200000],[2601000,1201000]]}}]})");
    v.dir.write(
        "nothing.asc",
        "ncols 600\nnrows 600\nxllcorner 2600000\nyllcorner 1200000\ncellsize 5\n"
        "NODATA_value -9999\n" +
            [] {
                // 360000 zeros, one for each cell of the 600 by 600 grid: a readable mask in which
                // no cell is observed.
                std::string zeros;
                for (int i = 0; i < 600 * 600; ++i) zeros += "0 ";
                return zeros;
            }());
    // Each row adds one cause of refusal to an otherwise complete call; message is a piece of the
    // expected text, not all of it. The last two are slope ranges, one starting above its end and
    // one without a step.
    const struct {
        std::vector<std::string> extra;
        std::string message;
    } cases[] = {
        {{"--observed", v.dir.file("line.geojson")}, "lines"},
        {{"--observed", v.dir.file("nothing.asc")}, "no observed cell lies inside the study area"},
        {{"--observed", v.dir.file("mask34.asc"), "--slopes", "40:30:1"}, "upside down"},
        {{"--observed", v.dir.file("mask34.asc"), "--slopes", "30:40"}, "A:B:STEP"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"validate", v.project, "--out", v.dir.file("t.csv"),
                                         "--quiet"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const cli_result r = run_cli(args);
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // --out is part of each call, so a table written before the refusal would be found here.
        EXPECT_FALSE(std::filesystem::exists(v.dir.file("t.csv"))) << c.message;
    }
    // Without the DEM's coordinate system, vector events cannot be placed.
    std::filesystem::remove(v.dir.file("dem.prj"));
    // Points are events the tool accepts, so once the .prj is gone its absence is the only reason
    // left to refuse. ST_StartPoint turns the line into its first vertex.
    ASSERT_EQ(v.shell("ogr2ogr -f GeoJSON pts.geojson line.geojson -nlt POINT -dialect sqlite "
                      "-sql \"SELECT ST_StartPoint(geometry) FROM line\""),
              0);
    const cli_result r =
        run_cli({"validate", v.project, "--observed", v.dir.file("pts.geojson"), "--quiet"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("the DEM has no coordinate system"), std::string::npos) << r.err;
}

}  // namespace
