/*
 * Finds the length unit of a coordinate system or a unit name and scales a grid's lattice and cell
 * values to metres by it. A system's text is imported into GDAL, its factor is matched to the
 * metre or one of the two feet, and the resulting length_unit drives the conversions. What was
 * converted is kept in the header as a unit name, which units_note() reports and
 * take_lattice_as_dems() turns back into a factor through unit_named(). Text that does not import
 * counts as metres, so such a grid is left as it is.
 */
#include "grids/metre_units.h"

#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "grids/coordinate_system.h"
#include "grids/gdal_session.h"
#include "grids/markers.h"
#include "platform/ascii_case.h"

namespace velmora {
namespace {

constexpr double international_foot = 0.3048;
// Differs from the international foot by about 6e-7 m, which at a coordinate of 2,000,000 feet
// makes 1.2 m, so the two must not be mixed up.
constexpr double us_survey_foot = 1200.0 / 3937.0;

bool import_system(OGRSpatialReference& srs, const std::string& wkt) {
    if (wkt.empty()) return false;
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs.importFromWkt(wkt.c_str()) == OGRERR_NONE;
}

// A unit GDAL gives with its factor: the exact foot when it is one.
length_unit unit_of(double metres, const char* name) {
    const std::string text = name ? name : "";
    // is_metre() compares with exactly 1, so a factor a rounding error away from 1 has to become
    // the default unit here, or a metre grid would be converted. The tolerance is far smaller than
    // the gap between the two feet.
    if (std::fabs(metres - 1) < 1e-12) return {};
    if (std::fabs(metres - international_foot) < 1e-12) return {international_foot, text};
    if (std::fabs(metres - us_survey_foot) < 1e-12) return {us_survey_foot, text};
    return {metres, text};
}

}  // namespace

length_unit unit_named(const std::string& name) {
    const std::string n = lower_case(name);
    for (const char* foot : {"ft", "foot", "feet", "international foot", "foot (international)"})
        if (n == foot) return {international_foot, "foot"};
    for (const char* foot : {"us survey foot", "us-ft", "ftus", "us_survey_foot", "foot_us",
                             "us foot", "survey foot", "us-foot", "ft-us"})
        if (n == foot) return {us_survey_foot, "US survey foot"};
    return {};
}

length_unit horizontal_unit_of(const std::string& wkt) {
    gdal_session gdal;
    OGRSpatialReference srs;
    if (!import_system(srs, wkt) || !srs.IsProjected()) return {};
    // The name belongs to srs; unit_of() copies it into a string before srs goes away.
    const char* name = nullptr;
    const double metres = srs.GetLinearUnits(&name);
    return metres > 0 ? unit_of(metres, name) : length_unit{};
}

length_unit vertical_unit_of(const std::string& wkt) {
    gdal_session gdal;
    OGRSpatialReference srs;
    if (!import_system(srs, wkt) || !(srs.IsCompound() || srs.IsVertical())) return {};
    const char* name = nullptr;
    const double metres = srs.GetTargetLinearUnits("VERT_CS", &name);
    return metres > 0 ? unit_of(metres, name) : length_unit{};
}

void take_lattice_in_metres(grid_header& header) {
    const length_unit unit = horizontal_unit_of(header.coordinate_system);
    if (unit.is_metre()) return;
    gdal_session gdal;
    OGRSpatialReference srs;
    if (!import_system(srs, header.coordinate_system)) return;
    // The false easting and northing follow the unit, so every point keeps
    // its place with its coordinates in metres.
    if (srs.SetLinearUnitsAndUpdateParameters(SRS_UL_METER, 1.0) != OGRERR_NONE) return;
    char* text = nullptr;
    const char* options[] = {"FORMAT=WKT2_2019", nullptr};
    if (srs.exportToWkt(&text, options) != OGRERR_NONE || !text) {
        CPLFree(text);
        return;
    }
    // The header changes only from here on, once the new system's text exists, so a failure above
    // leaves lattice and system agreeing in the old unit.
    header.coordinate_system = text;
    CPLFree(text);
    const double f = unit.metres;
    header.xmin *= f;
    header.xmax *= f;
    header.ymin *= f;
    header.ymax *= f;
    header.dx *= f;
    header.dy *= f;
    header.horizontal_unit_converted = unit.name;
}

void take_lattice_as_dems(const grid_header& dem, grid_header& source) {
    // A source with its own system is not guessed at, and one that already names a converted unit
    // is not scaled twice.
    if (!source.coordinate_system.empty() || !source.horizontal_unit_converted.empty()) return;
    const length_unit unit = unit_named(dem.horizontal_unit_converted);
    if (unit.is_metre()) return;
    const double f = unit.metres;
    source.xmin *= f;
    source.xmax *= f;
    source.ymin *= f;
    source.ymax *= f;
    source.dx *= f;
    source.dy *= f;
    source.horizontal_unit_converted = unit.name;
}

void take_values_in_metres(grid_header& header, value_grid& values, const length_unit& unit) {
    if (unit.is_metre()) return;
    const float nodata = cell_nodata(header.nodata);
    float zmin = std::numeric_limits<float>::max();
    float zmax = std::numeric_limits<float>::lowest();
    for (std::size_t i = 0; i < values.size(); ++i) {
        float& v = values.data()[i];
        // Multiplied in double and rounded once to float; the range is then taken from the stored
        // floats, so it matches the cells exactly.
        if (v != nodata) v = static_cast<float>(static_cast<double>(v) * unit.metres);
        zmin = std::min(zmin, v);
        zmax = std::max(zmax, v);
    }
    // Without cells, zmin and zmax still hold their inverted start values, which must not reach
    // the header.
    if (values.size() > 0) {
        header.zmin = zmin;
        header.zmax = zmax;
    }
    header.vertical_unit_converted = unit.name;
}

std::string units_note(const grid_header& header) {
    const std::string& h = header.horizontal_unit_converted;
    const std::string& v = header.vertical_unit_converted;
    if (h.empty() && v.empty()) return "";
    std::string note;
    if (!h.empty()) note = "horizontal units " + h;
    if (!v.empty()) note += (note.empty() ? "" : " and ") + std::string("elevations in ") + v;
    return note + " converted to metres on reading";
}

}  // namespace velmora
