// Mapped events read through OGR onto the cells of a grid.

#include "grids/mapped_events.h"

#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <string>

#include "support/temp_dir.h"

namespace velmora {
namespace {

// The exported text belongs to the caller and is released with CPLFree once the string has its
// copy.
std::string wkt_of_epsg(int code) {
    OGRSpatialReference s;
    s.importFromEPSG(code);
    char* text = nullptr;
    s.exportToWkt(&text);
    std::string wkt(text);
    CPLFree(text);
    return wkt;
}

// 5 x 4 cells of 10 m, cell centres from (2600005, 1200005).
grid_header lv95_cells() {
    // The limits are those of the outer cell centres: xmax is 2600045 and ymax 1200035, while the
    // cells reach 5 m further on each side.
    grid_header h;
    h.ncols = 5;
    h.nrows = 4;
    h.dx = 10;
    h.dy = 10;
    h.xmin = 2600005;
    h.ymin = 1200005;
    h.xmax = h.xmin + 4 * h.dx;
    h.ymax = h.ymin + 3 * h.dy;
    return h;
}

// Wraps features, already joined by commas, in a collection that names its coordinate system. An
// empty text gives a valid collection without features.
std::string geojson(const std::string& crs, const std::string& features) {
    return R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":")" + crs +
           R"("}},"features":[)" + features + "]}";
}

std::string feature(const std::string& geometry) {
    return R"({"type":"Feature","properties":{},"geometry":)" + geometry + "}";
}

TEST(MappedEvents, APolygonMarksTheCellsWhoseCentresLieInside) {
    temp_dir dir;
    // A triangle from the south-west corner: (2600000,1200000), (2600050,1200000),
    // (2600000,1200040). A centre (x, y) lies inside when (x-2600000)/50 + (y-1200000)/40 < 1.
    const std::string path = dir.write(
        "deposit.geojson",
        geojson("urn:ogc:def:crs:EPSG::2056",
                feature(R"({"type":"Polygon","coordinates":[[[2600000,1200000],[2600050,1200000],)"
                        R"([2600000,1200040],[2600000,1200000]]]})")));
    mapped_events events;
    std::string error;
    ASSERT_TRUE(read_mapped_events(path, lv95_cells(), wkt_of_epsg(2056), events, error)) << error;
    EXPECT_FALSE(events.points);
    // In the southern row, y = 1200005 adds 5/40 = 0.125. The centre at x = 2600035 gives 0.7 +
    // 0.125 = 0.825 and is inside; the next, at 2600045, gives 0.9 + 0.125 = 1.025 and is outside.
    const int inside[4][5] = {// row 0 is the southern row
                              {1, 1, 1, 1, 0},
                              {1, 1, 1, 0, 0},
                              {1, 1, 0, 0, 0},
                              {1, 0, 0, 0, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(events.cells(r, c), inside[r][c]) << r << "," << c;
}

TEST(MappedEvents, PointsCountTheBlocksInEachCell) {
    temp_dir dir;
    // The first two points fall in the cell from 2600010 to 2600020 and 1200030 to 1200040, row 3
    // and column 1, which must then hold 2. The third lies in the south-east cell and comes as a
    // MultiPoint of one member.
    const std::string path = dir.write(
        "blocks.geojson",
        geojson("urn:ogc:def:crs:EPSG::2056",
                feature(R"({"type":"Point","coordinates":[2600012,1200031]})") + "," +
                    feature(R"({"type":"Point","coordinates":[2600018,1200038]})") + "," +
                    feature(R"({"type":"MultiPoint","coordinates":[[2600049,1200001]]})")));
    mapped_events events;
    std::string error;
    ASSERT_TRUE(read_mapped_events(path, lv95_cells(), wkt_of_epsg(2056), events, error)) << error;
    EXPECT_TRUE(events.points);
    EXPECT_EQ(events.features, 3);
    EXPECT_EQ(events.cells(3, 1), 2);
    EXPECT_EQ(events.cells(0, 4), 1);
    // The sum shows that no point was counted in a further cell.
    int total = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) total += events.cells(r, c);
    EXPECT_EQ(total, 3);
}

TEST(MappedEvents, PointsInAnotherSystemAreReprojectedWhenBothAreKnown) {
    temp_dir dir;
    // The origin of the Swiss projection in WGS84 lies near (2600072, 1200147) in LV95.
    grid_header h;
    // The middle cell spans 2600060 to 2600080 and 1200140 to 1200160. The expected position is at
    // least 7 m from its edges, so small differences between transformations do not change the
    // cell.
    h.ncols = 3;
    h.nrows = 3;
    h.dx = 20;
    h.dy = 20;
    h.xmin = 2600050;
    h.ymin = 1200130;
    h.xmax = h.xmin + 40;
    h.ymax = h.ymin + 40;
    // CRS84 gives longitude first, then latitude. Swapped axes would put the point far from the
    // grid, and the read would not give the middle cell its 1.
    const std::string path = dir.write(
        "wgs84.geojson",
        geojson("urn:ogc:def:crs:OGC:1.3:CRS84", feature(R"({"type":"Point","coordinates":[)"
                                                         R"(7.4395833,46.9524056]})")));
    mapped_events events;
    std::string error;
    ASSERT_TRUE(read_mapped_events(path, h, wkt_of_epsg(2056), events, error)) << error;
    EXPECT_EQ(events.cells(1, 1), 1);
    // The caller is told of the change of system through the note, as the read itself succeeds.
    EXPECT_NE(events.note.find("reprojected"), std::string::npos);
}

TEST(MappedEvents, RefusalsNameTheFileAndTheProblem) {
    temp_dir dir;
    const std::string lv95 = "urn:ogc:def:crs:EPSG::2056";
    // Each case has one problem: a geometry that is neither point nor polygon, no features, a grid
    // without a coordinate system, and content that does not parse. In the third the events are
    // good and only the grid's WKT is empty, so the message must blame the DEM.
    const struct {
        std::string name, content, grid_wkt, expected;
    } cases[] = {
        {"line.geojson",
         geojson(lv95, feature(R"({"type":"LineString","coordinates":[[2600000,1200000],)"
                               R"([2600040,1200030]]})")),
         wkt_of_epsg(2056), "lines"},
        {"empty.geojson", geojson(lv95, ""), wkt_of_epsg(2056), "no points or polygons"},
        {"unplaced.geojson",
         geojson(lv95, feature(R"({"type":"Point","coordinates":[2600012,1200031]})")), "",
         "DEM has no coordinate system"},
        {"garbage.geojson", "not json at all", wkt_of_epsg(2056), "not vector data"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write(c.name, c.content);
        mapped_events events;
        std::string error;
        EXPECT_FALSE(read_mapped_events(path, lv95_cells(), c.grid_wkt, events, error)) << c.name;
        // The message must hold the full path as well as the problem, so that a user with several
        // inputs knows which one to look at.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace velmora
