/*
 * Turns a layer of points or polygons into numbers per grid cell. read_mapped_events takes the
 * layer through fixed stages: open the file, choose the layer, collect geometries of one kind,
 * bring them into the grid's coordinate system, sort out those off the grid, then count points or
 * mark polygon cells. A stage that fails ends the reading with a message, and the counters in
 * mapped_events record why features were dropped. The sorting and the counting of points both go
 * through cell_of, so they agree on which points lie on the grid.
 */
#include "grids/mapped_events.h"

#include <cpl_conv.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "grids/gdal_session.h"
#include "grids/local_path.h"
#include "platform/ascii_case.h"

namespace velmora {

namespace {

// The formats events and study areas come in. Formats that refer to other
// files or to the network (OGR's VRT, WFS, LIBKML's network links) are not
// opened: a hostile file could otherwise make the program read or fetch
// whatever it names.
const char* const vector_drivers[] = {
    "GPKG", "ESRI Shapefile", "GeoJSON", "FlatGeobuf", "GML", "KML", "CSV", nullptr};

// Endings that name vector data only.
const char* const vector_endings[] = {".shp", ".geojson", ".json", ".fgb", ".gml", ".kml", ".csv"};

// unique_ptr does not call its deleter on null, so a failed open never reaches GDALClose.
struct dataset_closer {
    void operator()(GDALDataset* d) const { GDALClose(d); }
};
using dataset_ptr = std::unique_ptr<GDALDataset, dataset_closer>;

// The ending keeps its dot, and lower case lets "SLIDES.SHP" match ".shp"; a name without an
// ending gives an empty string.
std::string lower_ending(const std::string& path) {
    return lower_case(std::filesystem::path(path).extension().string());
}

// Opens path with the formats above; why holds GDAL's reason when it cannot.
dataset_ptr open_vector(const std::string& path, std::string& why) {
    if (names_no_local_file(path)) {
        why = "not a file on this computer (GDAL's virtual and network paths are not read)";
        return nullptr;
    }
    const gdal_session gdal;
    // A GML file may name an application schema on a server: never fetched.
    CPLSetThreadLocalConfigOption("GML_DOWNLOAD_WFS_SCHEMA", "NO");
    // Only the drivers in the null-terminated list are tried, whatever else GDAL has registered.
    auto* d = static_cast<GDALDataset*>(GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                                   vector_drivers, nullptr, nullptr));
    // Null clears the option again. It belongs to the thread, not to this dataset, and would
    // otherwise stay in force for later opens on the same thread.
    CPLSetThreadLocalConfigOption("GML_DOWNLOAD_WFS_SCHEMA", nullptr);
    if (d == nullptr) why = gdal.last_error();
    return dataset_ptr(d);
}

// Why a file of a vector name does not open, in the user's terms.
std::string open_problem(const std::string& path, const std::string& why) {
    // With an error code the file system queries do not throw; a path that cannot be examined
    // simply counts as no folder and the general message follows.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return path + ": a folder, not vector data";
    if (lower_ending(path) == ".shp") {
        const std::filesystem::path p(path);
        std::filesystem::path index = p;
        index.replace_extension(".shx");
        std::filesystem::path upper = p;
        upper.replace_extension(".SHX");
        // Both spellings are looked for because a case-sensitive file system keeps .shx and .SHX
        // apart.
        if (!std::filesystem::exists(index, ec) && !std::filesystem::exists(upper, ec))
            return path + ": the Shapefile's index " + index.filename().string() +
                   " is missing beside it; a Shapefile is read with its .shx and .dbf";
    }
    return path + ": not vector data that can be read" + (why.empty() ? "" : " (" + why + ")");
}

std::string layer_names(GDALDataset& data) {
    std::string names;
    for (int i = 0; i < data.GetLayerCount(); ++i)
        names += (i > 0 ? ", " : "") + std::string(data.GetLayer(i)->GetName());
    return names;
}

// none stands both for a feature without a usable geometry and, in read_mapped_events, for a layer
// whose kind is not yet settled.
enum class shape { none, point, polygon, other };

shape shape_of(const OGRGeometry* g) {
    if (g == nullptr || g->IsEmpty()) return shape::none;
    // wkbFlatten drops the Z and M variants, so a point with a height is still a point. Lines and
    // geometry collections end in other, which refuses the whole layer.
    switch (wkbFlatten(g->getGeometryType())) {
        case wkbPoint:
        case wkbMultiPoint:
            return shape::point;
        case wkbPolygon:
        case wkbMultiPolygon:
        case wkbCurvePolygon:
        case wkbMultiSurface:
            return shape::polygon;
        default:
            return shape::other;
    }
}

// Every vertex of a geometry (of straight segments) has finite coordinates.
class finite_check : public OGRDefaultConstGeometryVisitor {
  public:
    using OGRDefaultConstGeometryVisitor::visit;
    // The base visitor descends through rings and members to their points, so this one override
    // sees each vertex. Heights are not looked at.
    void visit(const OGRPoint* p) override {
        if (!std::isfinite(p->getX()) || !std::isfinite(p->getY())) finite = false;
    }
    bool finite = true;
};

bool all_finite(const OGRGeometry& g) {
    finite_check check;
    g.accept(&check);
    return check.finite;
}

// The grid's cells as a frame: west and east, south and north edges.
struct frame {
    double west, east, south, north;
};

// xmin and ymax are centres of the outermost cells, hence the half cell. With xmin 100, dx 10 and
// 3 columns the frame runs from 95 to 125; with ymax 50, dy 10 and 2 rows it runs from 55 down to
// 35.
frame frame_of(const grid_header& h) {
    return {h.xmin - 0.5 * h.dx, h.xmin - 0.5 * h.dx + h.ncols * h.dx,
            h.ymax + 0.5 * h.dy - h.nrows * h.dy, h.ymax + 0.5 * h.dy};
}

// The cell of a point: its column from the west edge and its line from the
// north edge, each cell holding [west, east) x (south, north]. False outside.
bool cell_of(const grid_header& h, const frame& f, double x, double y, int& row, int& col) {
    const double c = std::floor((x - f.west) / h.dx);
    const double line = std::floor((f.north - y) / h.dy);
    // The range is tested on the doubles, before the casts, since casting a number too large for
    // int is undefined. Written as a negation, the test also turns away NaN.
    if (!(c >= 0 && c < h.ncols && line >= 0 && line < h.nrows)) return false;
    col = static_cast<int>(c);
    row = h.nrows - 1 - static_cast<int>(line);
    return true;
}

// A multipoint is on the grid as soon as one of its points is; add_points later leaves out the
// others.
bool point_on_grid(const OGRGeometry& g, const grid_header& h, const frame& f) {
    int row = 0;
    int col = 0;
    if (const auto* p = dynamic_cast<const OGRPoint*>(&g))
        return cell_of(h, f, p->getX(), p->getY(), row, col);
    if (const auto* many = dynamic_cast<const OGRMultiPoint*>(&g))
        for (const OGRPoint* p : *many)
            if (cell_of(h, f, p->getX(), p->getY(), row, col)) return true;
    return false;
}

// Compares bounding boxes only, so a polygon can pass here and still cover no cell centre. The
// strict comparisons leave out one that merely shares an edge with the frame.
bool polygon_touches_grid(const OGRGeometry& g, const frame& f) {
    OGREnvelope e;
    g.getEnvelope(&e);
    return e.MaxX > f.west && e.MinX < f.east && e.MaxY > f.south && e.MinY < f.north;
}

// Each point counts by itself: a multipoint with two points in one cell adds 2 there, and its
// points off the grid add nothing.
void add_points(const OGRGeometry& g, const grid_header& h, const frame& f, code_grid& cells) {
    int row = 0;
    int col = 0;
    if (const auto* p = dynamic_cast<const OGRPoint*>(&g)) {
        if (cell_of(h, f, p->getX(), p->getY(), row, col)) ++cells(row, col);
    } else if (const auto* many = dynamic_cast<const OGRMultiPoint*>(&g)) {
        for (const OGRPoint* q : *many)
            if (cell_of(h, f, q->getX(), q->getY(), row, col)) ++cells(row, col);
    }
}

// Marks the cells whose centres lie inside the polygons.
bool burn_polygons(const std::vector<std::unique_ptr<OGRGeometry>>& geometries,
                   const grid_header& header, code_grid& cells) {
    GDALDriverH memory = GDALGetDriverByName("MEM");
    GDALDatasetH raster = GDALCreate(memory, "", header.ncols, header.nrows, 1, GDT_Int32, nullptr);
    if (raster == nullptr) return false;
    // GDAL's order: west edge, cell width, no rotation, north edge, no rotation, cell height. The
    // height is negative because GDAL's rows run from north to south.
    double transform[6] = {header.xmin - 0.5 * header.dx, header.dx, 0.0,
                           header.ymax + 0.5 * header.dy, 0.0,       -header.dy};
    GDALSetGeoTransform(raster, transform);
    int band = 1;
    std::vector<OGRGeometryH> handles;
    for (const auto& g : geometries) handles.push_back(OGRGeometry::ToHandle(g.get()));
    // One value per geometry. Burning replaces the cell's value rather than adding to it, so
    // overlapping polygons still leave 1.
    std::vector<double> burns(handles.size(), 1.0);
    const CPLErr burnt =
        GDALRasterizeGeometries(raster, 1, &band, static_cast<int>(handles.size()), handles.data(),
                                nullptr, nullptr, burns.data(), nullptr, nullptr, nullptr);
    // A failed burn skips the loop but not GDALClose, so the raster is released either way.
    bool ok = burnt == CE_None;
    GDALRasterBandH b = GDALGetRasterBand(raster, 1);
    for (int r = 0; r < header.nrows && ok; ++r) {
        // GDAL's row r is the grid's row nrows - 1 - r.
        ok = GDALRasterIO(b, GF_Read, 0, r, header.ncols, 1, cells.row(header.nrows - 1 - r),
                          header.ncols, 1, GDT_Int32, 0, 0) == CE_None;
    }
    GDALClose(raster);
    return ok;
}

std::string count_text(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Once read_mapped_events has sorted the features, used, invalid and outside add up to the number
// read.
std::string feature_count_text(const mapped_events& e) {
    return count_text(e.read, "feature", "features") + ": " + std::to_string(e.features) +
           " used, " + std::to_string(e.invalid) +
           " dropped as invalid (no geometry or a coordinate that is not a finite number), " +
           std::to_string(e.outside) + " outside the DEM";
}

bool is_vector_file(const std::string& path) {
    const gdal_session gdal;
    const std::string ending = lower_ending(path);
    // A listed ending settles the answer without opening the file. Other names are opened and need
    // at least one layer; .gpkg is among these, as a GeoPackage may hold only rasters.
    for (const char* e : vector_endings)
        if (ending == e) return true;
    std::string why;
    const dataset_ptr d = open_vector(path, why);
    return d != nullptr && d->GetLayerCount() > 0;
}

bool read_mapped_events(const std::string& path, const grid_header& header,
                        const std::string& grid_wkt, mapped_events& events, std::string& error,
                        const std::string& layer_name, const std::string& layer_option) {
    const gdal_session gdal;  // quiet while the layer is read
    // Clears what an earlier call left. After a refusal the counters may be partly filled, so
    // events is a result only when true is returned.
    events = mapped_events{};
    std::string why;
    const dataset_ptr data = open_vector(path, why);
    if (data == nullptr) {
        error = open_problem(path, why);
        return false;
    }
    if (data->GetLayerCount() == 0) {
        error = path + ": not vector data that can be read (it holds no layer)";
        return false;
    }
    OGRLayer* layer = nullptr;
    // A given name is looked up even in a file with one layer. Without a name, several layers are
    // refused rather than the first one taken.
    if (!layer_name.empty()) {
        layer = data->GetLayerByName(layer_name.c_str());
        if (layer == nullptr) {
            error = path + ": no layer is named \"" + layer_name +
                    "\"; its layers: " + layer_names(*data);
            return false;
        }
    } else if (data->GetLayerCount() > 1) {
        error = path + ": the file holds " + std::to_string(data->GetLayerCount()) + " layers (" +
                layer_names(*data) + "); name the one to read with " + layer_option + " NAME";
        return false;
    } else {
        layer = data->GetLayer(0);
    }
    events.layer = layer->GetName();

    // Collect the geometries, all of one kind, curves made of straight segments.
    std::vector<std::unique_ptr<OGRGeometry>> geometries;
    shape kind = shape::none;
    layer->ResetReading();
    for (auto& feature : *layer) {
        ++events.read;
        const OGRGeometry* g = feature->GetGeometryRef();
        const shape s = shape_of(g);
        if (s == shape::none) {
            ++events.invalid;
            continue;
        }
        if (s == shape::other) {
            error = path +
                    ": the layer holds lines or other shapes; only points and polygons map events";
            return false;
        }
        if (kind != shape::none && s != kind) {
            error = path + ": the layer mixes points and polygons";
            return false;
        }
        kind = s;
        // The feature owns g and is released at the end of its turn, so a copy is kept. Both calls
        // hand over a new geometry, which unique_ptr then owns.
        std::unique_ptr<OGRGeometry> linear(g->hasCurveGeometry() ? g->getLinearGeometry()
                                                                  : g->clone());
        if (linear == nullptr || !all_finite(*linear)) {
            ++events.invalid;
            continue;
        }
        geometries.push_back(std::move(linear));
    }
    // Only a layer without features stops here. If all were invalid, the run goes on, and the
    // message about no feature on the DEM gives their count.
    if (geometries.empty() && events.invalid == 0) {
        error = path + ": the layer holds no points or polygons";
        return false;
    }

    // Both coordinate systems must be known; the layer is brought into the grid's.
    const OGRSpatialReference* layer_system = layer->GetSpatialRef();
    if (layer_system == nullptr || grid_wkt.empty()) {
        error = path + ": " +
                (layer_system == nullptr ? std::string("the layer has no coordinate system")
                                         : std::string("the DEM has no coordinate system")) +
                "; the events cannot be placed on the grid";
        return false;
    }
    OGRSpatialReference grid_system;
    if (grid_system.importFromWkt(grid_wkt.c_str()) != OGRERR_NONE) {
        error = path + ": the DEM's coordinate system cannot be read";
        return false;
    }
    // Fixes the order as x (east) then y (north) on both sides. Without it a system such as
    // EPSG:4326 would put latitude first and swap the coordinates.
    grid_system.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRSpatialReference from(*layer_system);
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    if (!from.IsSame(&grid_system)) {
        std::unique_ptr<OGRCoordinateTransformation> transform(
            OGRCreateCoordinateTransformation(&from, &grid_system));
        if (transform == nullptr) {
            error = path + ": the layer's coordinate system cannot be transformed into the DEM's";
            return false;
        }
        // A feature that cannot be brought into the DEM's system (far away,
        // beyond the projection's domain) is dropped as invalid.
        std::vector<std::unique_ptr<OGRGeometry>> placed;
        for (auto& g : geometries) {
            // transform changes the geometry in place. The coordinates are checked again since
            // they are new numbers, and these drops add to the invalid ones counted while reading.
            if (g->transform(transform.get()) == OGRERR_NONE && all_finite(*g))
                placed.push_back(std::move(g));
            else
                ++events.invalid;
        }
        geometries = std::move(placed);
        const char* name = from.GetName();
        events.note = std::string("reprojected from ") +
                      (name != nullptr ? name : "its own system") +
                      " to the DEM's coordinate system";
    }

    // Only the features on the grid's cells count.
    const frame f = frame_of(header);
    std::vector<std::unique_ptr<OGRGeometry>> on_grid;
    for (auto& g : geometries) {
        if (kind == shape::point ? point_on_grid(*g, header, f) : polygon_touches_grid(*g, f))
            on_grid.push_back(std::move(g));
        else
            ++events.outside;
    }
    // Counts features, not points: a multipoint of five points is one feature.
    events.features = static_cast<std::int64_t>(on_grid.size());
    events.points = kind == shape::point;
    if (on_grid.empty()) {
        error = path + ": no feature lies on the DEM (" + feature_count_text(events) + ")";
        return false;
    }

    // Made only after the checks above, so a refused layer costs no grid. The zero fill matters
    // because add_points increments the cells.
    if (!events.cells.try_resize(header.nrows, header.ncols, 0)) {
        error = path + ": no memory for the events' grid";
        return false;
    }
    if (kind == shape::point) {
        for (const auto& g : on_grid) add_points(*g, header, f, events.cells);
    } else if (!burn_polygons(on_grid, header, events.cells)) {
        error = path + ": the events could not be placed on the grid";
        return false;
    }
    return true;
}

}  // namespace velmora
