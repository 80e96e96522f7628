#include "grids/coordinate_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "grid_file_fixture.h"
#include "grids/grid_format.h"

namespace velmora {
namespace {

using testing::files_in;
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
