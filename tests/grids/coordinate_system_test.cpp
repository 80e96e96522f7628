#include "grids/coordinate_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "grid_file_fixture.h"
#include "grids/grid_format.h"
#include "grids/grid_window_reading.h"

namespace velmora {
namespace {

using testing::files_in;
using testing::read_outcome;
using testing::read_text;
using testing::write_to;

const std::string lv95 = coordinate_system_from("EPSG:2056");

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

TEST(CoordinateSystem, IsNamedWithItsEpsgCode) {
    EXPECT_EQ(coordinate_system_name(lv95), "CH1903+ / LV95 (EPSG:2056)");
    EXPECT_EQ(coordinate_system_name(""), "");
    // An ESRI .prj names no authority; it is matched with its EPSG entry.
    EXPECT_EQ(coordinate_system_name(coordinate_system_from(esri_wkt_of(lv95))),
              "CH1903+ / LV95 (EPSG:2056)");
    EXPECT_TRUE(same_coordinate_system(lv95, coordinate_system_from(esri_wkt_of(lv95))));
    EXPECT_FALSE(same_coordinate_system(lv95, coordinate_system_from("EPSG:21781")));
    EXPECT_FALSE(same_coordinate_system(lv95, ""));
    EXPECT_TRUE(same_coordinate_system("", ""));
    EXPECT_EQ(coordinate_system_from("no coordinate system"), "");
    // Blank lines around the WKT, as gdalsrsinfo writes it, are no obstacle.
    EXPECT_TRUE(
        same_coordinate_system(lv95, coordinate_system_from("\n" + esri_wkt_of(lv95) + "\r\n\n")));
    EXPECT_EQ(coordinate_system_from(" \n\t"), "");
}

// UTM zone 25 south on the WGS 84 ellipsoid, with a datum shift to WGS 84
// (seven terms, "0,0,0,0,0,0,0" for none), as a GeoTIFF that names no EPSG
// entry gives it.
std::string utm25s_shifted(const std::string& shift) {
    return coordinate_system_from("+proj=utm +zone=25 +south +ellps=WGS84 +towgs84=" + shift +
                                  " +units=m +no_defs");
}

// WGS 84 / UTM 25S as a WKT 1 text that names its EPSG entry, with the
// datum given as the text says.
std::string utm25s_epsg_wkt1(const std::string& datum) {
    return "PROJCS[\"WGS 84 / UTM zone 25S\",GEOGCS[\"WGS 84\"," + datum +
           ",PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],PROJECTION["
           "\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_"
           "meridian\",-33],PARAMETER[\"scale_factor\",0.9996],PARAMETER[\"false_easting\","
           "500000],PARAMETER[\"false_northing\",10000000],UNIT[\"metre\",1],AUTHORITY[\"EPSG\","
           "\"32725\"]]";
}

TEST(CoordinateSystem, SystemsAreComparedByMeaning) {
    const std::string null_shift = utm25s_shifted("0,0,0,0,0,0,0");
    const std::string shifted = utm25s_shifted("5,0,0,0,0,0,0");
    const std::string wgs84_spheroid = "SPHEROID[\"WGS 84\",6378137,298.257223563]";
    struct case_ {
        const char* what;
        std::string a, b;
        bool same;
    };
    const case_ cases[] = {
        {"a system and its ESRI .prj, which drops a shift of none", null_shift,
         coordinate_system_from(esri_wkt_of(null_shift)), true},
        {"a system and the .prj written for it", null_shift,
         coordinate_system_from(prj_text_of(null_shift)), true},
        {"a real shift that the ESRI .prj dropped", shifted,
         coordinate_system_from(esri_wkt_of(shifted)), false},
        {"two shifts of one EPSG entry",
         coordinate_system_from(
             utm25s_epsg_wkt1("DATUM[\"WGS_1984\"," + wgs84_spheroid + ",TOWGS84[5,0,0,0,0,0,0]]")),
         coordinate_system_from(
             utm25s_epsg_wkt1("DATUM[\"WGS_1984\"," + wgs84_spheroid + ",TOWGS84[7,0,0,0,0,0,0]]")),
         false},
        {"the same EPSG entry whatever the datum's name",
         coordinate_system_from(
             utm25s_epsg_wkt1("DATUM[\"D_Named_Otherwise\"," + wgs84_spheroid + "]")),
         coordinate_system_from("EPSG:32725"), true},
        {"WKT 1's longitude first and EPSG's latitude first",
         coordinate_system_from("GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\"," + wgs84_spheroid +
                                "],PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433],"
                                "AUTHORITY[\"EPSG\",\"4326\"]]"),
         coordinate_system_from("EPSG:4326"), true},
        {"two Swiss frames", lv95, coordinate_system_from("EPSG:21781"), false},
        {"UTM 25S and 24S", null_shift,
         coordinate_system_from("+proj=utm +zone=24 +south +ellps=WGS84 +towgs84=0,0,0,0,0,0,0 "
                                "+units=m +no_defs"),
         false},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.a.empty());
        ASSERT_FALSE(c.b.empty());
        EXPECT_EQ(same_coordinate_system(c.a, c.b), c.same);
        EXPECT_EQ(same_coordinate_system(c.b, c.a), c.same);
    }
}

// The .prj holds the whole system: ESRI's WKT, which every GIS reads, when
// it says all; GDAL's WKT 1 with the datum shift when ESRI's would drop it.
TEST(CoordinateSystem, ThePrjKeepsTheDatumShift) {
    const std::string null_shift = utm25s_shifted("0,0,0,0,0,0,0");
    EXPECT_EQ(prj_text_of(lv95), esri_wkt_of(lv95));
    const std::string prj = prj_text_of(null_shift);
    EXPECT_NE(prj.find("TOWGS84[0,0,0,0,0,0,0]"), std::string::npos) << prj;
    EXPECT_TRUE(same_whole_coordinate_system(coordinate_system_from(prj), null_shift));
    EXPECT_FALSE(
        same_whole_coordinate_system(coordinate_system_from(esri_wkt_of(null_shift)), null_shift));
    // A system with a shift is not swapped for the EPSG entry it resembles,
    // which would drop the shift.
    const std::string swiss_shifted = coordinate_system_from(
        "+proj=somerc +lat_0=46.9524055555556 +lon_0=7.43958333333333 +k_0=1 +x_0=2600000 "
        "+y_0=1200000 +ellps=bessel +towgs84=674.374,15.056,405.346,0,0,0,0 +units=m +no_defs");
    EXPECT_NE(prj_text_of(swiss_shifted).find("TOWGS84[674.374,15.056,405.346,0,0,0,0]"),
              std::string::npos)
        << prj_text_of(swiss_shifted);

    // An ESRI .prj left beside the grid, which dropped the shift, is written again.
    temp_dir dir;
    dir.write("g.prj", esri_wkt_of(null_shift));
    grid_header h = lattice();
    h.coordinate_system = null_shift;
    scripted_platform ui;
    ASSERT_EQ(write_to(ui, dir.file("g.asc"), h, filled(), esri_format), 0);
    EXPECT_EQ(read_bytes(dir.file("g.prj")), prj);
    auto back = read_text(dir, "g.asc", read_bytes(dir.file("g.asc")));
    ASSERT_TRUE(back.ok);
    EXPECT_TRUE(same_whole_coordinate_system(back.header.coordinate_system, null_shift));
}

TEST(CoordinateSystem, APrjThatCannotBeUsedIsAMessageNamingIt) {
    // The ESRI WKT padded with blanks to the largest .prj read, and beyond.
    std::string largest = esri_wkt_of(lv95);
    largest.resize(largest_prj_bytes, ' ');
    struct case_ {
        const char* what;
        std::string prj;      // "/" for a folder of that name
        std::string problem;  // empty: read, with `system`
        std::string system;
    };
    const case_ cases[] = {
        {"the largest", largest, "", lv95},
        {"one byte too many", largest + "\n", "cannot be read: it is larger than 1 MiB!", ""},
        {"no WKT", "PROJCS[\"broken\"", "describes no coordinate system GDAL knows!", ""},
        {"a folder", "/", "cannot be read: it is not a file!", ""},
        {"blanks only", " \r\n", "", ""},
    };
    for (const case_& c : cases) {
        // A GeoTIFF without a system of its own takes the one of a .prj beside it.
        for (const char* grid : {"g.asc", "g.grd", "g.tif"}) {
            SCOPED_TRACE(std::string(c.what) + " beside " + grid);
            temp_dir dir;
            scripted_platform ui;
            ASSERT_EQ(write_to(ui, dir.file(grid), lattice(), filled(), grid_format_of(grid)), 0);
            if (c.prj == "/")
                std::filesystem::create_directory(dir.file("g.prj"));
            else
                dir.write("g.prj", c.prj);
            // The whole grid and a window of its rows read the same .prj.
            for (bool window : {false, true}) {
                read_outcome r;
                r.ok = window ? show_outcome(r.ui, read_grid_window(r.ui, r.values, r.header, grid,
                                                                    dir.file(grid), 0, 0))
                              : show_outcome(r.ui, read_grid(r.ui, r.values, r.header, grid,
                                                             dir.file(grid)));
                if (c.problem.empty()) {
                    ASSERT_TRUE(r.ok) << ::testing::PrintToString(r.ui.message_texts());
                    EXPECT_TRUE(same_coordinate_system(r.header.coordinate_system, c.system));
                } else {
                    EXPECT_FALSE(r.ok);
                    const std::string named = grid_format_of(grid) == geotiff_format
                                                  ? std::string(grid) + ": "
                                                  : std::string();
                    EXPECT_EQ(r.ui.message_texts(),
                              std::vector<std::string>{named + "The coordinate system file " +
                                                       dir.file("g.prj") + " " + c.problem});
                }
            }
        }
    }
}

TEST(CoordinateSystem, TravelsThroughAPrjBesideEitherTextFormat) {
    for (auto [name, format] :
         {std::pair{"g.asc", esri_format}, std::pair{"g.grd", surfer_format}}) {
        temp_dir dir;
        grid_header h = lattice();
        h.coordinate_system = lv95;
        scripted_platform ui;
        ASSERT_EQ(write_to(ui, dir.file(name), h, filled(), format), 0);
        EXPECT_EQ(files_in(dir), (std::vector<std::string>{name, "g.prj"}));
        EXPECT_EQ(read_bytes(dir.file("g.prj")), esri_wkt_of(lv95));
        auto back = read_text(dir, name, read_bytes(dir.file(name)));
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(coordinate_system_name(back.header.coordinate_system),
                  "CH1903+ / LV95 (EPSG:2056)");
    }
}

TEST(CoordinateSystem, AGridWithoutOneGetsNoPrjAndAPrjOfTheSameSystemStaysAsItWas) {
    temp_dir dir;
    scripted_platform ui;
    ASSERT_EQ(write_to(ui, dir.file("plain.asc"), lattice(), filled(), esri_format), 0);
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"plain.asc"}));

    // The same system in other words (an EPSG WKT rather than ESRI's) is kept.
    dir.write("g.prj", lv95);
    grid_header h = lattice();
    h.coordinate_system = lv95;
    ASSERT_EQ(write_to(ui, dir.file("g.asc"), h, filled(), esri_format), 0);
    EXPECT_EQ(read_bytes(dir.file("g.prj")), lv95);
    // Another system is replaced.
    dir.write("g.prj", esri_wkt_of(coordinate_system_from("EPSG:4326")));
    ASSERT_EQ(write_to(ui, dir.file("g.asc"), h, filled(), esri_format), 0);
    EXPECT_EQ(read_bytes(dir.file("g.prj")), esri_wkt_of(lv95));
}

// A .prj left from the grid being replaced would give the new one a system
// it does not have: it goes with the replacement, in either case of its
// ending; a folder of that name is no .prj and stays.
TEST(CoordinateSystem, AGridWithoutOneTakesAStalePrjAway) {
    temp_dir dir;
    dir.write("g.asc", "old grid");
    dir.write("g.prj", esri_wkt_of(lv95));
    dir.write("g.PRJ", esri_wkt_of(lv95));
    scripted_platform ui;
    ASSERT_EQ(write_to(ui, dir.file("g.asc"), lattice(), filled(), esri_format), 0);
    EXPECT_EQ(files_in(dir), std::vector<std::string>{"g.asc"});
    auto back = read_text(dir, "g.asc", read_bytes(dir.file("g.asc")));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.header.coordinate_system, "");

    std::filesystem::create_directory(dir.file("g.prj"));
    ASSERT_EQ(write_to(ui, dir.file("g.asc"), lattice(), filled(), esri_format), 0);
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"g.asc", "g.prj"}));
}

TEST(CoordinateSystem, AFailedWriteLeavesNeitherGridNorPrj) {
    temp_dir dir;
    grid_header h = lattice();
    h.coordinate_system = lv95;
    scripted_platform ui;
    grid_output out;
    ASSERT_TRUE(show_outcome(ui, open_for_output(dir.file("g.asc"), out)));
    out.fail_writes_after(10);
    EXPECT_FALSE(
        show_outcome(ui, write_grid(ui, h, std::move(out), filled(), "g.asc", esri_format)));
    EXPECT_EQ(files_in(dir), std::vector<std::string>{});
}

TEST(CoordinateSystem, DemAndSourcesMustAgreeWhenBothNameOne) {
    grid_header dem = lattice();
    dem.file_name = "/data/dem.asc";
    dem.coordinate_system = lv95;
    grid_header sources = lattice();
    sources.file_name = "/data/src.asc";
    scripted_platform ui;
    ASSERT_TRUE(show_outcome(ui, join_coordinate_systems(dem, sources)));
    EXPECT_EQ(sources.coordinate_system, lv95);  // the results carry the DEM's

    sources.coordinate_system = coordinate_system_from("EPSG:21781");
    EXPECT_FALSE(show_outcome(ui, join_coordinate_systems(dem, sources)));
    ASSERT_EQ(ui.message_texts().size(), 1u);
    EXPECT_EQ(ui.message_texts()[0],
              "The DTM and source files are in different coordinate systems: dem.asc in CH1903+ / "
              "LV95 (EPSG:2056), src.asc in CH1903 / LV03 (EPSG:21781)!");

    grid_header bare = lattice();
    EXPECT_TRUE(show_outcome(ui, join_coordinate_systems(bare, sources)));
}

}  // namespace
}  // namespace velmora
