// Mapped events from files a user did not make with care, or that were made
// to mislead: curved shapes, several layers, coordinates that are not
// numbers, points on and beyond the grid's edges, formats that name other
// files or the network.

#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "grids/mapped_events.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// OGR allocates the text it exports, so it is copied into a string before CPLFree gives the buffer
// back.
std::string lv95_wkt() {
    OGRSpatialReference s;
    s.importFromEPSG(2056);
    char* text = nullptr;
    s.exportToWkt(&text);
    std::string wkt(text);
    CPLFree(text);
    return wkt;
}

// 5 x 4 cells of 10 m: west 2600000, east 2600050, south 1200000, north 1200040.
grid_header lv95_cells() {
    // The header holds cell centres, not edges: xmin is the west edge plus half a cell, and xmax
    // comes to 2600005 + 4 * 10 = 2600045, half a cell short of the east edge at 2600050.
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

// One layer to be written. It owns its geometries, and write_vector leaves them in place.
struct layer_content {
    std::string name;
    std::vector<std::unique_ptr<OGRGeometry>> geometries;  // nullptr: a feature without one
};

// Takes ownership of the geometry the factory allocates. A text that does not parse marks the test
// as failed but does not stop it.
std::unique_ptr<OGRGeometry> from_wkt(const std::string& wkt) {
    OGRGeometry* g = nullptr;
    EXPECT_EQ(OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &g), OGRERR_NONE) << wkt;
    return std::unique_ptr<OGRGeometry>(g);
}

std::unique_ptr<OGRGeometry> point(double x, double y) { return std::make_unique<OGRPoint>(x, y); }

// Writes the layers, in LV95, with the driver (GPKG or ESRI Shapefile).
void write_vector(const std::string& path, std::vector<layer_content>& layers,
                  const char* driver_name = "GPKG") {
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driver_name);
    // A failed ASSERT returns from this helper only, and the calling test runs on.
    ASSERT_NE(driver, nullptr);
    // Zero size and zero bands, with no pixel type, make a dataset for vector layers alone.
    GDALDataset* data = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    ASSERT_NE(data, nullptr);
    OGRSpatialReference lv95;
    lv95.importFromEPSG(2056);
    for (layer_content& l : layers) {
        // With wkbUnknown the layer is not tied to one geometry type, so points, polygons and
        // curves all go through the same call.
        OGRLayer* layer = data->CreateLayer(l.name.c_str(), &lv95, wkbUnknown, nullptr);
        ASSERT_NE(layer, nullptr);
        for (auto& g : l.geometries) {
            OGRFeature feature(layer->GetLayerDefn());
            // SetGeometry stores a copy, so the unique_ptr keeps its own object. For a null entry
            // the feature is still created, only without a geometry.
            if (g) feature.SetGeometry(g.get());
            EXPECT_EQ(layer->CreateFeature(&feature), OGRERR_NONE);
        }
    }
    // Closing writes out what the driver still holds, so it has to come before the file is read.
    GDALClose(data);
}

// The circle of radius 22 m about (2600025, 1200020), as a curve: every
// cell centre lies inside but the four corners' (25 m away); none lies
// within 1 m of the circle.
const std::string circle =
    "CIRCULARSTRING (2600003 1200020,2600025 1199998,2600047 1200020,2600025 1200042,"
    "2600003 1200020)";

// A corner centre lies 20 m east or west and 15 m north or south of the circle's centre, sqrt(400
// + 225) = 25 m. The farthest of the others is 20 and 5 m away, about 20.6 m, so it is inside the
// 22 m radius.
void expect_circle_cells(const mapped_events& events) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            const bool corner = (r == 0 || r == 3) && (c == 0 || c == 4);
            EXPECT_EQ(events.cells(r, c), corner ? 0 : 1) << r << "," << c;
        }
}

}  // namespace

// The same circle comes as a plain curve polygon, inside a multi-surface and as a compound curve.
// Each must count as one feature and mark the same cells.
TEST(HostileEvents, CurvedPolygonsAreMadeOfStraightSegmentsFirst) {
    temp_dir dir;
    for (const std::string& wkt :
         {"CURVEPOLYGON (" + circle + ")", "MULTISURFACE (CURVEPOLYGON (" + circle + "))",
          "CURVEPOLYGON (COMPOUNDCURVE (" + circle + "))"}) {
        std::vector<layer_content> layers(1);
        layers[0].name = "deposits";
        layers[0].geometries.push_back(from_wkt(wkt));
        const std::string path = dir.file("curved.gpkg");
        // The cases share one path, so the file of the case before is removed before the driver
        // creates the next.
        std::filesystem::remove(path);
        write_vector(path, layers);
        mapped_events events;
        std::string error;
        ASSERT_TRUE(read_mapped_events(path, lv95_cells(), lv95_wkt(), events, error)) << error;
        EXPECT_FALSE(events.points);
        EXPECT_EQ(events.features, 1) << wkt;
        expect_circle_cells(events);
    }
}

TEST(HostileEvents, AFileOfSeveralLayersIsReadByTheLayerNamed) {
    temp_dir dir;
    // The two layers differ in kind and in cells, so the result tells which one was read: the area
    // covers the whole grid, the deposits are one point.
    std::vector<layer_content> layers(2);
    layers[0].name = "area";
    layers[0].geometries.push_back(
        from_wkt("POLYGON ((2600000 1200000,2600050 1200000,2600050 1200040,2600000 1200040,"
                 "2600000 1200000))"));
    layers[1].name = "deposits";
    // Column (2600012 - 2600000) / 10 = 1 and row (1200031 - 1200000) / 10 = 3, counted from the
    // south-west.
    layers[1].geometries.push_back(point(2600012, 1200031));
    const std::string path = dir.file("two.gpkg");
    write_vector(path, layers);

    mapped_events events;
    std::string error;
    // Without a layer name, a file of two layers is refused, not read from its first layer. The
    // message lists the layers and the option that picks one.
    EXPECT_FALSE(read_mapped_events(path, lv95_cells(), lv95_wkt(), events, error));
    EXPECT_NE(error.find(path + ": the file holds 2 layers (area, deposits)"), std::string::npos)
        << error;
    EXPECT_NE(error.find("--layer NAME"), std::string::npos) << error;
    // An empty layer name counts as none given. The last argument is the option the message has to
    // recommend, so a caller with a second vector input can name its own.
    EXPECT_FALSE(
        read_mapped_events(path, lv95_cells(), lv95_wkt(), events, error, "", "--area-layer"));
    EXPECT_NE(error.find("--area-layer NAME"), std::string::npos) << error;
    EXPECT_FALSE(read_mapped_events(path, lv95_cells(), lv95_wkt(), events, error, "blocks"));
    EXPECT_NE(error.find("no layer is named \"blocks\"; its layers: area, deposits"),
              std::string::npos)
        << error;

    // The same events object serves both reads, so the second must replace what the first left:
    // points goes from true to false.
    ASSERT_TRUE(read_mapped_events(path, lv95_cells(), lv95_wkt(), events, error, "deposits"))
        << error;
    EXPECT_TRUE(events.points);
    EXPECT_EQ(events.layer, "deposits");
    EXPECT_EQ(events.cells(3, 1), 1);
    ASSERT_TRUE(read_mapped_events(path, lv95_cells(), lv95_wkt(), events, error, "area")) << error;
    EXPECT_FALSE(events.points);
    EXPECT_EQ(events.cells(0, 0), 1);
}

// Each feature read ends in exactly one of three counts: used, invalid or outside. Here the 11 are
// the eight cases and three without usable coordinates: 4 used, 3 invalid, 4 outside.
TEST(HostileEvents, FeaturesNotOnTheGridAreCountedAndDropped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct point_case {
        double x, y;
        // For a dropped point the column is not looked at.
        int row, col;  // the cell it adds to; row -1: dropped
    };
    // A cell holds [west, east) x (south, north]: the west and north edges belong to the grid.
    const point_case cases[] = {
        {2600012, 1200031, 3, 1},          // inside
        {2600000, 1200021, 2, 0},          // on the west edge
        {2600031, 1200040, 3, 3},          // on the north edge
        {2600049.999, 1200000.001, 0, 4},  // just inside the south-east corner
        {2600050, 1200021, -1, 0},         // on the east edge: outside
        {2600031, 1200000, -1, 0},         // on the south edge: outside
        {1e300, 1e300, -1, 0},             // far away
        {-2600025, 1200020, -1, 0},
    };
    temp_dir dir;
    std::vector<layer_content> layers(1);
    layers[0].name = "blocks";
    for (const point_case& k : cases) layers[0].geometries.push_back(point(k.x, k.y));
    // The three invalid features: a NaN in x, an infinity in y, and no geometry at all. One bad
    // coordinate is enough to drop a point.
    layers[0].geometries.push_back(point(nan, 1200020));
    layers[0].geometries.push_back(point(2600025, inf));
    layers[0].geometries.push_back(nullptr);
    const std::string path = dir.file("blocks.gpkg");
    write_vector(path, layers);

    mapped_events events;
    std::string error;
    ASSERT_TRUE(read_mapped_events(path, lv95_cells(), lv95_wkt(), events, error)) << error;
    EXPECT_EQ(events.read, 11);
    EXPECT_EQ(events.features, 4);
    EXPECT_EQ(events.invalid, 3);
    EXPECT_EQ(events.outside, 4);
    // The sum over the grid shows that no dropped point was moved into a border cell. With a total
    // of 4 and a 1 in each of the four expected cells, the other cells must be 0.
    int total = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) total += events.cells(r, c);
    EXPECT_EQ(total, 4);
    for (const point_case& k : cases)
        if (k.row >= 0) EXPECT_EQ(events.cells(k.row, k.col), 1) << k.x << " " << k.y;
    EXPECT_EQ(feature_count_text(events),
              "11 features: 4 used, 3 dropped as invalid (no geometry or a "
              "coordinate that is not a finite number), 4 outside the DEM");

    // None on the grid: a refusal that gives the counts.
    std::vector<layer_content> away(1);
    // Two points on the edges that do not belong to the grid and one of NaN: nothing is left to
    // use, so the read fails where the one above succeeded.
    away[0].name = "away";
    away[0].geometries.push_back(point(2600050, 1200021));
    away[0].geometries.push_back(point(nan, nan));
    away[0].geometries.push_back(point(2600031, 1200000));
    const std::string outside = dir.file("away.gpkg");
    write_vector(outside, away);
    // The events object still holds the counts of the read before, yet the message must speak of 3
    // features: counting starts anew with each read.
    EXPECT_FALSE(read_mapped_events(outside, lv95_cells(), lv95_wkt(), events, error));
    EXPECT_NE(error.find(outside +
                         ": no feature lies on the DEM (3 features: 0 used, "
                         "1 dropped as invalid (no geometry or a coordinate that is not a finite "
                         "number), 2 outside the DEM)"),
              std::string::npos)
        << error;
}

TEST(HostileEvents, APolygonTouchingOnlyTheGridsEdgeIsOutside) {
    // The envelope test of polygons: sharing the east edge is outside, one
    // metre over it is on the grid.
    temp_dir dir;
    struct polygon_case {
        std::string wkt;
        std::int64_t outside;
    };
    // The first two triangles approach the east edge, the last two the south edge. Those that
    // cross by one metre reach no cell centre, the nearest being 5 m inside the edge, and still
    // count as on the grid: the envelope decides, not the cells marked.
    for (const polygon_case& k :
         {polygon_case{"POLYGON ((2600050 1200000,2600060 1200000,2600060 1200040,"
                       "2600050 1200000))",
                       1},
          {"POLYGON ((2600049 1200000,2600060 1200000,2600060 1200040,2600049 1200000))", 0},
          {"POLYGON ((2600000 1199990,2600050 1199990,2600050 1200000,2600000 1199990))", 1},
          {"POLYGON ((2600000 1199990,2600050 1199990,2600050 1200001,2600000 1199990))", 0}}) {
        std::vector<layer_content> layers(1);
        layers[0].name = "edge";
        layers[0].geometries.push_back(from_wkt(k.wkt));
        // This second triangle is on the grid in every case. Without it, a file whose first
        // polygon is outside would be refused for having no feature on the DEM, and there would be
        // no counts to compare.
        layers[0].geometries.push_back(
            from_wkt("POLYGON ((2600000 1200000,2600020 1200000,2600000 1200020,"
                     "2600000 1200000))"));
        const std::string path = dir.file("edge.gpkg");
        std::filesystem::remove(path);
        write_vector(path, layers);
        mapped_events events;
        std::string error;
        ASSERT_TRUE(read_mapped_events(path, lv95_cells(), lv95_wkt(), events, error)) << error;
        EXPECT_EQ(events.outside, k.outside) << k.wkt;
        // Of the two polygons, the one that is not outside must be used: 2 - 1 = 1 or 2 - 0 = 2.
        EXPECT_EQ(events.features, 2 - k.outside) << k.wkt;
    }
}

TEST(HostileEvents, OnlyLocalFilesOfTheListedFormatsAreOpened) {
    temp_dir dir;
    // Real points, and an OGR VRT that names them under a GeoJSON name: read
    // as a VRT it would give those points.
    const std::string real =
        dir.write("real.geojson",
                  R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":)"
                  R"("urn:ogc:def:crs:EPSG::2056"}},"features":[{"type":"Feature","properties":{},)"
                  R"("geometry":{"type":"Point","coordinates":[2600012,1200031]}}]})");
    const std::string vrt =
        dir.write("events.geojson", "<OGRVRTDataSource><OGRVRTLayer name=\"real\"><SrcDataSource>" +
                                        real + "</SrcDataSource></OGRVRTLayer></OGRVRTDataSource>");
    mapped_events events;
    std::string error;
    // Reading the real file first shows that its points are good, so the refusal of the VRT that
    // names it must come from the VRT itself.
    ASSERT_TRUE(read_mapped_events(real, lv95_cells(), lv95_wkt(), events, error)) << error;
    struct refusal_case {
        std::string path, expected;
    };
    // The VRT is tried under a GeoJSON name and under its own. The archive and the network paths
    // lead to nothing that this test creates, and the message must be about the kind of name, not
    // about a failed opening.
    for (const refusal_case& k : {
             refusal_case{vrt, vrt + ": not vector data that can be read"},
             {dir.write("events.vrt", read_bytes(vrt)), "not vector data that can be read"},
             {"/vsicurl/http://127.0.0.1:9/events.geojson", "not a file on this computer"},
             {"/vsizip/" + dir.file("events.zip") + "/events.geojson",
              "not a file on this computer"},
             {"http://127.0.0.1:9/events.geojson", "not a file on this computer"},
             {dir.path().string(), "a folder, not vector data"},
         }) {
        EXPECT_FALSE(read_mapped_events(k.path, lv95_cells(), lv95_wkt(), events, error)) << k.path;
        EXPECT_NE(error.find(k.expected), std::string::npos) << error;
        // rfind with position 0 matches only at the start, so the message has to begin with the
        // path as the caller gave it.
        EXPECT_EQ(error.rfind(k.path, 0), 0u) << error;
    }
}

TEST(HostileEvents, AShapefileWithoutItsIndexSaysSo) {
    temp_dir dir;
    std::vector<layer_content> layers(1);
    layers[0].name = "blocks";
    layers[0].geometries.push_back(point(2600012, 1200031));
    const std::string path = dir.file("blocks.shp");
    write_vector(path, layers, "ESRI Shapefile");
    mapped_events events;
    std::string error;
    // The read succeeds while the index is there, so the refusal below can only come from its
    // removal.
    ASSERT_TRUE(read_mapped_events(path, lv95_cells(), lv95_wkt(), events, error)) << error;
    std::filesystem::remove(dir.file("blocks.shx"));
    // The file still counts as vector data without its index, so the caller reaches the reader and
    // its more exact message.
    EXPECT_TRUE(is_vector_file(path));
    EXPECT_FALSE(read_mapped_events(path, lv95_cells(), lv95_wkt(), events, error));
    EXPECT_NE(error.find(path + ": the Shapefile's index blocks.shx is missing"), std::string::npos)
        << error;
}

}  // namespace velmora
