#include "grids/coordinate_system.h"

#include <gdal.h>
#include <ogr_spatialref.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "grids/file_dialogs.h"
#include "grids/gdal_session.h"
#include "grids/grid_format.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A .prj larger than this is no coordinate system; it is not read.
constexpr std::uintmax_t largest_prj = 1 << 20;

bool import_into(OGRSpatialReference& srs, const std::string& text) {
    // A .prj may start or end with blank lines (gdalsrsinfo writes them),
    // which GDAL does not take as WKT.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    const auto last = text.find_last_not_of(" \t\r\n");
    const std::string trimmed = text.substr(first, last - first + 1);
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs.SetFromUserInput(trimmed.c_str(),
                                OGRSpatialReference::SET_FROM_USER_INPUT_LIMITATIONS) ==
           OGRERR_NONE;
}

std::string wkt_of(const OGRSpatialReference& srs, const char* format) {
    const char* options[] = {format, nullptr};
    char* text = nullptr;
    std::string wkt;
    if (srs.exportToWkt(&text, options) == OGRERR_NONE && text) wkt = text;
    CPLFree(text);
    return wkt;
}

std::string read_small_file(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > largest_prj || ec) return "";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string prj_path_of(const std::string& grid_path) {
    return fs::path(grid_path).replace_extension(".prj").string();
}

std::string coordinate_system_beside(const std::string& grid_path) {
    for (const char* ending : {".prj", ".PRJ"}) {
        std::string text = read_small_file(fs::path(grid_path).replace_extension(ending));
        if (!text.empty()) return coordinate_system_from(text);
    }
    return "";
}

std::string coordinate_system_of_file(const std::string& grid_path) {
    const int format = grid_format_of(grid_path);
    if (format == esri_format || format == surfer_format)
        return coordinate_system_beside(grid_path);
    std::string inside;
    {
        gdal_session gdal;
        GDALDatasetH dataset = GDALOpenEx(grid_path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY,
                                          nullptr, nullptr, nullptr);
        if (dataset) {
            const char* wkt = GDALGetProjectionRef(dataset);
            if (wkt) inside = wkt;
            GDALClose(dataset);
        }
    }
    return inside.empty() ? coordinate_system_beside(grid_path) : coordinate_system_from(inside);
}

std::string coordinate_system_from(const std::string& text) {
    gdal_session gdal;
    OGRSpatialReference srs;
    if (!import_into(srs, text)) return "";
    // An ESRI .prj names no authority; the EPSG entry it matches makes the
    // system recognisable to every GIS (and to GeoTIFF's keys).
    if (!srs.GetAuthorityCode(nullptr)) {
        int count = 0;
        int* confidence = nullptr;
        OGRSpatialReferenceH* matches = srs.FindMatches(nullptr, &count, &confidence);
        if (count > 0 && confidence[0] >= 90) {
            OGRSpatialReference match(*OGRSpatialReference::FromHandle(matches[0]));
            srs = match;
        }
        OSRFreeSRSArray(matches);
        CPLFree(confidence);
    }
    return wkt_of(srs, "FORMAT=WKT2_2019");
}

std::string coordinate_system_name(const std::string& wkt) {
    gdal_session gdal;
    OGRSpatialReference srs;
    if (!import_into(srs, wkt)) return "";
    std::string name = srs.GetName() ? srs.GetName() : "";
    const char* authority = srs.GetAuthorityName(nullptr);
    const char* code = srs.GetAuthorityCode(nullptr);
    if (authority && code)
        name += std::string(name.empty() ? "" : " ") + "(" + authority + ":" + code + ")";
    return name;
}

std::string esri_wkt_of(const std::string& wkt) {
    gdal_session gdal;
    OGRSpatialReference srs;
    if (!import_into(srs, wkt)) return "";
    return wkt_of(srs, "FORMAT=WKT1_ESRI");
}

bool same_coordinate_system(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    if (a == b) return true;
    gdal_session gdal;
    OGRSpatialReference first, second;
    if (!import_into(first, a) || !import_into(second, b)) return false;
    const char* options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", "CRITERION=EQUIVALENT",
                             nullptr};
    return first.IsSame(&second, options) != 0;
}

outcome join_coordinate_systems(const grid_header& dem, grid_header& source) {
    if (dem.coordinate_system.empty()) return {};
    if (source.coordinate_system.empty()) {
        source.coordinate_system = dem.coordinate_system;
        return {};
    }
    if (same_coordinate_system(dem.coordinate_system, source.coordinate_system)) return {};
    return outcome::refused({"The DTM and source files are in different coordinate systems: " +
                                 file_name_of(dem.file_name) + " in " +
                                 coordinate_system_name(dem.coordinate_system) + ", " +
                                 file_name_of(source.file_name) + " in " +
                                 coordinate_system_name(source.coordinate_system) + "!",
                             message_icon::critical, application_title});
}

}  // namespace velmora
