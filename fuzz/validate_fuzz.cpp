// Fuzzes the validation's reading of mapped events: a GeoJSON file or a
// GeoPackage from the input (its first byte chooses), burnt into a small DEM
// in LV95 and scored against a reach-angle map of it. The reader must refuse
// with a message that names the file, or answer events that fit the grid
// and whose counts add up; the scores must stay within their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "grids/coordinate_system.h"
#include "grids/mapped_events.h"
#include "scratch_file.h"
#include "tools/reach_validation.h"

namespace {

using namespace velmora;

[[noreturn]] void broken(const char* promise) {
    std::fprintf(stderr, "velmora fuzz: the events' reading broke its promise: %s\n", promise);
    std::abort();
}

// 6 x 5 cells of 10 m with centres from (2600005, 1200005).
grid_header small_dem() {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = 6;
    h.nrows = 5;
    h.dx = 10;
    h.dy = 10;
    h.xmin = 2600005;
    h.ymin = 1200005;
    h.xmax = h.xmin + 5 * h.dx;
    h.ymax = h.ymin + 4 * h.dy;
    h.nodata = -9999;
    return h;
}

// Reach angles falling from 40 degrees in the north-west corner, one cell unreached.
value_grid angle_map(const grid_header& h) {
    value_grid angles(h.nrows, h.ncols, 0.0f);
    for (int r = 0; r < h.nrows; ++r)
        for (int c = 0; c < h.ncols; ++c)
            angles(r, c) = 40.0f - 2.0f * c - 3.0f * (h.nrows - 1 - r);
    angles(0, h.ncols - 1) = -1.0f;
    return angles;
}

bool in_range(double v) { return v >= 0 && v <= 1; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::scratch_file geojson("events.geojson");
    static const std::string geopackage = geojson.beside("events.gpkg");
    static const grid_header dem = small_dem();
    static const std::string lv95 = coordinate_system_from("EPSG:2056");
    static const value_grid angles = angle_map(dem);
    if (size == 0) return 0;
    const bool package = (data[0] & 1) != 0;
    const std::string path = package ? geopackage : geojson.path();
    fuzzing::write_file(path, data + 1, size - 1);

    mapped_events events;
    std::string error;
    const std::string layer = (data[0] & 2) != 0 ? "deposits" : "";
    if (!read_mapped_events(path, dem, lv95, events, error, layer)) {
        if (error.rfind(path + ": ", 0) != 0) broken("a refusal names the file");
        return 0;
    }
    if (events.cells.rows() != dem.nrows || events.cells.cols() != dem.ncols)
        broken("the events fit the grid");
    if (events.features < 1) broken("events read hold a feature on the grid");
    if (events.features + events.invalid + events.outside != events.read)
        broken("every feature is used or counted as dropped");
    std::int64_t marked = 0;
    std::int64_t total = 0;
    for (int r = 0; r < dem.nrows; ++r)
        for (int c = 0; c < dem.ncols; ++c) {
            const std::int32_t n = events.cells(r, c);
            if (n < 0 || (!events.points && n > 1)) broken("a cell holds a count of blocks or 1");
            if (n > 0) ++marked;
            total += n;
        }
    if (events.points && total < events.features) broken("each point used adds a block");
    if (marked == 0) return 0;  // a polygon on the grid may hold no cell centre

    const code_grid study(dem.nrows, dem.ncols, 1);
    const validation_summary s = validate_reach(angles, events.cells, study, {20, 30, 35, 45});
    if (s.rows.size() != 4 || s.best >= s.rows.size()) broken("one row a slope");
    if (!in_range(s.auc)) broken("the ROC area lies in [0, 1]");
    for (const validation_row& row : s.rows) {
        if (row.tp + row.fn != s.observed_cells) broken("observed cells are hit or missed");
        if (row.tp + row.fp + row.fn + row.tn != s.study_cells) broken("every cell is counted");
        if (!in_range(row.hit_rate) || !in_range(row.false_alarm_rate))
            broken("rates lie in [0, 1]");
    }
    return 0;
}
