// A PNG map is a group of files (the picture, its world file, its side file
// with the coordinate system): they are replaced together or not at all.
#include "maps/map_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "map_fixture.h"
#include "maps/map_layout.h"
#include "maps/prepared_map.h"
#include "support/folder_listing.h"
#include "support/temp_dir.h"

using namespace velmora;

namespace {

namespace fs = std::filesystem;
using velmora::testing::files_in;

prepared_map fixture_map(const std::string& coordinate_system) {
    map_inputs in;
    in.result = fixture_grid(2, 3, 10, 1000, 2000, {2.0f, 4.0f, -9999.0f, 8.0f, -1.0f, 3.0f});
    in.result.header.coordinate_system = coordinate_system;
    in.quantity = map_quantity::velocity;
    in.title = "map";
    return prepare_map(in, {}).map;
}

const std::string lv95_wkt = R"(PROJCRS["CH1903+ / LV95",ID["EPSG",2056]])";

TEST(MapFiles, ASideFileThatCannotBeWrittenLeavesEveryFileOfTheMapAsItWas) {
    need_gui();
    temp_dir dir;
    dir.write("map.png", "old picture");
    dir.write("map.pgw", "old world file");
    // No side file can take the place of a folder: it fails after the world
    // file has been written.
    fs::create_directory(dir.file("map.png.aux.xml"));
    const prepared_map map = fixture_map(lv95_wkt);
    const std::string message = write_map(map, layout_map(map, 400), dir.file("map.png"));
    EXPECT_EQ(
        message.rfind("The map " + dir.file("map.png.aux.xml") + " could not be written: ", 0), 0u)
        << message;
    EXPECT_EQ(read_bytes(dir.file("map.png")), "old picture");
    EXPECT_EQ(read_bytes(dir.file("map.pgw")), "old world file");
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"map.pgw", "map.png", "map.png.aux.xml"}));
}

TEST(MapFiles, AMapWithoutASystemTakesTheOldSideFileAway) {
    need_gui();
    temp_dir dir;
    const prepared_map placed = fixture_map(lv95_wkt);
    ASSERT_EQ(write_map(placed, layout_map(placed, 400), dir.file("map.png")), "");
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"map.pgw", "map.png", "map.png.aux.xml"}));
    EXPECT_EQ(read_bytes(dir.file("map.png.aux.xml")), side_file_text(lv95_wkt));

    const prepared_map bare = fixture_map("");
    ASSERT_EQ(write_map(bare, layout_map(bare, 400), dir.file("map.png")), "");
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"map.pgw", "map.png"}));
}

}  // namespace
