#include "grids/coordinate_system.h"

#include <gdal.h>
#include <ogr_spatialref.h>

#include <array>
#include <filesystem>
#include <vector>

#include "grids/gdal_session.h"
#include "grids/grid_format.h"
#include "grids/small_file_reading.h"
#include "platform/file_dialogs.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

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

bool is_blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The datum shift to WGS 84 a system carries (WKT1's TOWGS84, a bound
// system's transformation); empty when it carries none.
std::vector<double> datum_shift_of(const OGRSpatialReference& srs) {
    std::array<double, 7> shift{};
    if (srs.GetTOWGS84(shift.data(), 7) != OGRERR_NONE) return {};
    return {shift.begin(), shift.end()};
}

// A shift of seven zeros says that the datum is WGS 84's: no shift at all.
bool shifts_the_datum(const OGRSpatialReference& srs) {
    for (double term : datum_shift_of(srs))
        if (term != 0) return true;
    return false;
}

bool is_same(const OGRSpatialReference& a, const OGRSpatialReference& b) {
    // The grids' axes are east and north whatever order a geographic
    // system lists them in.
    const char* options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES",
                             "CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS", nullptr};
    return a.IsSame(&b, options) != 0;
}

bool same_authority_entry(const OGRSpatialReference& a, const OGRSpatialReference& b) {
    const char* authority = a.GetAuthorityName(nullptr);
    const char* code = a.GetAuthorityCode(nullptr);
    const char* other_authority = b.GetAuthorityName(nullptr);
    const char* other_code = b.GetAuthorityCode(nullptr);
    return authority && code && other_authority && other_code &&
           EQUAL(authority, other_authority) && std::string(code) == other_code;
}

// The system as an ESRI .prj gives it: GDAL's own reading of what it
// writes there, names as ESRI spells them.
bool import_esri_form(const OGRSpatialReference& srs, OGRSpatialReference& esri) {
    const std::string text = wkt_of(srs, "FORMAT=WKT1_ESRI");
    return !text.empty() && import_into(esri, text);
}

}  // namespace

std::string prj_path_of(const std::string& grid_path) {
    return fs::path(grid_path).replace_extension(".prj").string();
}

outcome read_coordinate_system_beside(const std::string& grid_path, std::string& system) {
    system.clear();
    for (const char* ending : {".prj", ".PRJ"}) {
        const std::string prj = fs::path(grid_path).replace_extension(ending).string();
        const small_file file = read_small_file(prj, largest_prj_bytes);
        if (file.outcome == small_file::state::missing) continue;
        if (file.outcome != small_file::state::read)
            return outcome::refused("The coordinate system file " + prj +
                                    " cannot be read: " + file.problem(largest_prj_bytes) + "!");
        // A .prj of blanks says nothing, as one that is not there.
        if (is_blank(file.text)) continue;
        system = coordinate_system_from(file.text);
        if (system.empty())
            return outcome::refused("The coordinate system file " + prj +
                                    " describes no coordinate system GDAL knows!");
        return {};
    }
    return {};
}

std::string coordinate_system_beside(const std::string& grid_path) {
    std::string system;
    return read_coordinate_system_beside(grid_path, system).ok() ? system : "";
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

std::string prj_text_of(const std::string& wkt) {
    gdal_session gdal;
    OGRSpatialReference srs;
    if (!import_into(srs, wkt)) return "";
    // ESRI's flavour, which every GIS reads, unless it loses part of the
    // system (a datum shift, which it cannot hold): then GDAL's WKT 1, which
    // holds one, or else WKT 2, which holds everything.
    for (const char* format : {"FORMAT=WKT1_ESRI", "FORMAT=WKT1_GDAL"}) {
        const std::string text = wkt_of(srs, format);
        if (!text.empty() && same_whole_coordinate_system(wkt, coordinate_system_from(text)))
            return text;
    }
    return wkt_of(srs, "FORMAT=WKT2_2019");
}

bool same_whole_coordinate_system(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    gdal_session gdal;
    OGRSpatialReference first, second;
    if (!import_into(first, a) || !import_into(second, b)) return false;
    return is_same(first, second) && datum_shift_of(first) == datum_shift_of(second);
}

bool same_coordinate_system(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return a.empty() && b.empty();
    if (a == b) return true;
    gdal_session gdal;
    OGRSpatialReference first, second;
    if (!import_into(first, a) || !import_into(second, b)) return false;
    // Only a shift other than none tells two systems of one datum apart.
    const bool shifted = shifts_the_datum(first) || shifts_the_datum(second);
    if (!shifted && same_authority_entry(first, second)) return true;
    if (is_same(first, second)) return true;
    // A system and its ESRI .prj: ESRI's names for a datum GDAL knows no
    // entry for, its datum shift of none left out.
    OGRSpatialReference first_esri, second_esri;
    return !shifted && import_esri_form(first, first_esri) &&
           import_esri_form(second, second_esri) && is_same(first_esri, second_esri);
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
