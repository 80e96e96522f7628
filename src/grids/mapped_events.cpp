#include "grids/mapped_events.h"

#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <memory>
#include <vector>

namespace velmora {

namespace {

struct dataset_closer {
    void operator()(GDALDataset* d) const { GDALClose(d); }
};
using dataset_ptr = std::unique_ptr<GDALDataset, dataset_closer>;

dataset_ptr open_vector(const std::string& path) {
    GDALAllRegister();
    CPLPushErrorHandler(CPLQuietErrorHandler);
    auto* d = static_cast<GDALDataset*>(
        GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    CPLPopErrorHandler();
    return dataset_ptr(d);
}

enum class shape { none, point, polygon, other };

shape shape_of(const OGRGeometry* g) {
    if (g == nullptr || g->IsEmpty()) return shape::none;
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

}  // namespace

bool is_vector_file(const std::string& path) {
    const dataset_ptr d = open_vector(path);
    return d != nullptr && d->GetLayerCount() > 0;
}

bool read_mapped_events(const std::string& path, const grid_header& header,
                        const std::string& grid_wkt, mapped_events& events, std::string& error) {
    events = mapped_events{};
    const dataset_ptr data = open_vector(path);
    if (data == nullptr || data->GetLayerCount() == 0) {
        error = path + ": not vector data that can be read";
        return false;
    }
    OGRLayer* layer = data->GetLayer(0);

    // Collect the geometries, all of one kind.
    std::vector<std::unique_ptr<OGRGeometry>> geometries;
    shape kind = shape::none;
    layer->ResetReading();
    for (auto& feature : *layer) {
        const OGRGeometry* g = feature->GetGeometryRef();
        const shape s = shape_of(g);
        if (s == shape::none) continue;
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
        geometries.emplace_back(g->clone());
    }
    if (geometries.empty()) {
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
        for (auto& g : geometries) {
            if (g->transform(transform.get()) != OGRERR_NONE) {
                error = path + ": a feature cannot be transformed into the DEM's coordinate system";
                return false;
            }
        }
        const char* name = from.GetName();
        events.note = std::string("reprojected from ") +
                      (name != nullptr ? name : "its own system") +
                      " to the DEM's coordinate system";
    }

    // A memory raster over the grid's cells, north row first.
    GDALDriverH memory = GDALGetDriverByName("MEM");
    GDALDatasetH raster = GDALCreate(memory, "", header.ncols, header.nrows, 1, GDT_Int32, nullptr);
    if (raster == nullptr) {
        error = path + ": no memory for the events' grid";
        return false;
    }
    double transform[6] = {header.xmin - 0.5 * header.dx, header.dx, 0.0,
                           header.ymax + 0.5 * header.dy, 0.0,       -header.dy};
    GDALSetGeoTransform(raster, transform);
    int band = 1;
    double burn = 1.0;
    std::vector<OGRGeometryH> handles;
    for (auto& g : geometries) handles.push_back(OGRGeometry::ToHandle(g.get()));
    std::vector<double> burns(handles.size(), burn);
    // Points add up; polygons mark the cells whose centres lie inside.
    char** options = nullptr;
    if (kind == shape::point) options = CSLSetNameValue(options, "MERGE_ALG", "ADD");
    const CPLErr burnt =
        GDALRasterizeGeometries(raster, 1, &band, static_cast<int>(handles.size()), handles.data(),
                                nullptr, nullptr, burns.data(), options, nullptr, nullptr);
    CSLDestroy(options);
    bool ok = burnt == CE_None && events.cells.try_resize(header.nrows, header.ncols, 0);
    if (ok) {
        GDALRasterBandH b = GDALGetRasterBand(raster, 1);
        for (int r = 0; r < header.nrows && ok; ++r) {
            // GDAL's row r is the grid's row nrows - 1 - r.
            ok = GDALRasterIO(b, GF_Read, 0, r, header.ncols, 1,
                              events.cells.row(header.nrows - 1 - r), header.ncols, 1, GDT_Int32, 0,
                              0) == CE_None;
        }
    }
    GDALClose(raster);
    if (!ok) {
        error = path + ": the events could not be placed on the grid";
        return false;
    }
    events.points = kind == shape::point;
    events.features = static_cast<std::int64_t>(geometries.size());
    return true;
}

}  // namespace velmora
