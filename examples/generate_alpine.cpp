// Writes the bundled example project: a synthetic alpine valley side of
// 600 x 600 cells at 5 m in Swiss national coordinates (lower-left corner at
// 2 600 000 / 1 200 000 m), the cliff cells as a source grid, and a project
// file with relative paths; each grid has a .prj naming CH1903+ / LV95.
// Everything follows from fixed numbers and one seed, so the output is the
// same on every run and every machine.
//
//   generate_alpine FOLDER     (normally examples/alpine)

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>

#include "cli/terminal_platform.h"
#include "grids/coded_grid.h"
#include "grids/coordinate_system.h"
#include "grids/grid_header.h"
#include "grids/grid_reading.h"
#include "grids/grid_writing.h"
#include "project/project_file_writer.h"
#include "project/project_parameters.h"

namespace {

using velmora::coded_grid;
using velmora::grid_header;

constexpr int cells = 600;
constexpr double cell_size = 5.0;
constexpr double x_corner = 2600000.0;
constexpr double y_corner = 1200000.0;
constexpr std::uint64_t seed = 20240611;
// Cells steeper than this are rock faces, where blocks break loose.
constexpr double cliff_slope_degrees = 55.0;

// SplitMix64: a fixed, fully specified mixing function, so the noise does not
// depend on a standard library's random engines or distributions.
constexpr std::uint64_t mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A value in [-1, 1) for one lattice node of one octave.
double node_value(std::int64_t i, std::int64_t j, int octave) {
    std::uint64_t h = mix(seed ^ mix(static_cast<std::uint64_t>(i) * 73856093ULL ^
                                     static_cast<std::uint64_t>(j) * 19349663ULL ^
                                     static_cast<std::uint64_t>(octave) * 83492791ULL));
    return static_cast<double>(h >> 11) / 4503599627370496.0 - 1.0;  // 2^52
}

double smoothstep(double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t * t * (3 - 2 * t);
}

// Value noise interpolated with a smooth step between lattice nodes.
double value_noise(double u, double v, double wavelength, int octave) {
    const double a = u / wavelength, b = v / wavelength;
    const double fa = std::floor(a), fb = std::floor(b);
    const auto i = static_cast<std::int64_t>(fa), j = static_cast<std::int64_t>(fb);
    const double s = smoothstep(a - fa), t = smoothstep(b - fb);
    const double bottom = node_value(i, j, octave) * (1 - s) + node_value(i + 1, j, octave) * s;
    const double top =
        node_value(i, j + 1, octave) * (1 - s) + node_value(i + 1, j + 1, octave) * s;
    return bottom * (1 - t) + top * t;
}

// Rolling relief: four octaves whose amplitude falls faster than their
// wavelength, so that together they steepen the ground by some 30 degrees
// at the very most and make no rock face of their own.
double relief(double u, double v) {
    constexpr double amplitudes[] = {30, 12, 5, 2};
    double z = 0;
    double wavelength = 800;
    for (int octave = 0; octave < 4; ++octave) {
        z += amplitudes[octave] * value_noise(u, v, wavelength, octave);
        wavelength /= 2;
    }
    return z;
}

constexpr double two_pi = 2 * std::numbers::pi;

// A steep-sided rock tower of the given height [m] and radius [m] at (u0, v0).
double tower(double u, double v, double u0, double v0, double height, double radius) {
    const double distance = std::hypot(u - u0, v - v0);
    return height * smoothstep((radius - distance) / (0.6 * radius));
}

// Elevation [m] at u metres east and v metres north of the lower-left corner.
// From south to north: a valley floor falling gently to the east; a talus
// slope of about 24 degrees with a rock tower standing on it; a wavy main
// cliff band of 60 to 240 m; a mountain side of about 30 degrees furrowed by
// gullies, with a second, lower cliff band across its middle part; a ridge
// near the northern edge.
double elevation(double u, double v) {
    const double floor_level = 1450 - 0.02 * u + 0.03 * v;
    const double toe = 650 + 40 * std::sin(two_pi * u / 1900);

    const double cliff_foot =
        1250 + 120 * std::sin(two_pi * u / 1500) + 60 * std::sin(two_pi * u / 700 + 1);
    const double cliff_height =
        150 + 60 * std::sin(two_pi * u / 1100 + 0.5) + 30 * std::sin(two_pi * u / 800 + 2);
    const double cliff = cliff_height * smoothstep((v - cliff_foot) / 60);
    // The talus rises from the toe and stops at the cliff foot.
    const double talus = 0.45 * std::clamp(v - toe, 0.0, std::max(0.0, cliff_foot - toe));

    const double ridge = 2850 + 60 * std::sin(two_pi * u / 1300 + 1);
    const double above_cliff = std::max(0.0, v - cliff_foot - 60);
    const double mountain = 0.58 * std::min(above_cliff, std::max(0.0, ridge - cliff_foot - 60)) -
                            0.3 * std::max(0.0, v - ridge);
    const double gullies = 25 * std::sin(two_pi * u / 450 + 0.3 * std::sin(v / 300)) *
                           smoothstep(above_cliff / 400) * smoothstep((ridge - v) / 150);

    const double upper_foot = 2150 + 50 * std::sin(two_pi * u / 900 + 2);
    const double upper_extent = smoothstep((u - 400) / 300) * smoothstep((2600 - u) / 300);
    const double upper_cliff = 70 * upper_extent * smoothstep((v - upper_foot) / 25);

    return floor_level + talus + cliff + mountain + gullies + upper_cliff +
           tower(u, v, 2300, 900, 40, 45) + relief(u, v);
}

grid_header header_of_example() {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = cells;
    h.nrows = cells;
    h.dx = cell_size;
    h.dy = cell_size;
    h.xmin = x_corner + cell_size / 2;
    h.ymin = y_corner + cell_size / 2;
    h.xmax = h.xmin + (cells - 1) * cell_size;
    h.ymax = h.ymin + (cells - 1) * cell_size;
    h.nodata = -9999;
    // CH1903+ / LV95: the grids are written with a .prj that says so.
    h.coordinate_system = velmora::coordinate_system_from("EPSG:2056");
    return h;
}

// Source cells: the rock faces, each carrying its downhill direction as an
// azimuth in whole degrees (0 north, 90 east), so the project can also be run
// with the direction taken from the source grid. Every other cell is empty
// (-1, written as the grid's NODATA value). The outermost rows and columns
// hold no source: their slope is not known.
coded_grid cliff_sources(const coded_grid& dem, int& count) {
    coded_grid sources;
    sources.values.resize(cells + 1, cells + 1, -1.0f);
    count = 0;
    const double limit = std::tan(cliff_slope_degrees * std::numbers::pi / 180);
    for (int r = 1; r + 1 < cells; ++r)
        for (int c = 1; c + 1 < cells; ++c) {
            const double east = (dem.values(r, c + 1) - dem.values(r, c - 1)) / (2 * cell_size);
            const double north = (dem.values(r + 1, c) - dem.values(r - 1, c)) / (2 * cell_size);
            if (std::hypot(east, north) <= limit) continue;
            double azimuth = std::atan2(-east, -north) * 180 / std::numbers::pi;
            if (azimuth < 0) azimuth += 360;
            azimuth = std::nearbyint(azimuth);
            if (azimuth >= 360) azimuth = 0;
            sources.values(r, c) = static_cast<float>(azimuth);
            ++count;
        }
    return sources;
}

bool write_example_grid(velmora::platform& ui, const grid_header& header, const coded_grid& grid,
                        const std::filesystem::path& path) {
    velmora::grid_output output;
    if (!velmora::show_outcome(ui, velmora::open_for_output(path.string(), output))) return false;
    return velmora::show_outcome(
        ui, velmora::write_grid(ui, header, std::move(output), grid, path.filename().string(), 1));
}

// The project as Save writes it for a velocity output with no direction
// limit and border cells only, the paths relative to the project's folder.
bool write_project(const std::filesystem::path& path) {
    velmora::project_parameters p;
    p.comment = "Synthetic alpine valley side, 600 x 600 cells at 5 m: block velocities";
    p.dem_file_name = "dem.asc";
    p.source_file_name = "sources.asc";
    p.output_file_name = "output/velocity.asc";
    p.method = 3;
    p.angle_option = 0;
    p.use_all_values = 0;
    p.cone_angle = 33;
    p.speed_factor = 1;
    p.value_method = 0;
    std::ofstream out(path, std::ios::binary);
    out << velmora::project_file_text(p);
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: generate_alpine FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(folder / "output", ec);

    const grid_header header = header_of_example();
    coded_grid dem;
    dem.values.resize(cells + 1, cells + 1);
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c)
            dem.values(r, c) =
                static_cast<float>(elevation((c + 0.5) * cell_size, (r + 0.5) * cell_size));

    velmora::cli::terminal_platform ui(std::cerr, {});
    if (!write_example_grid(ui, header, dem, folder / "dem.asc")) {
        std::cerr << "generate_alpine: could not write into " << folder.string() << "\n";
        return 1;
    }
    // The writer rounds to one decimal: the slopes are taken from the DEM as
    // a run will read it.
    coded_grid written;
    grid_header written_header;
    if (!velmora::show_outcome(ui, velmora::read_grid(ui, written.values, written_header, "dem.asc",
                                                      (folder / "dem.asc").string()))) {
        std::cerr << "generate_alpine: could not read back " << (folder / "dem.asc").string()
                  << "\n";
        return 1;
    }
    int count = 0;
    const coded_grid sources = cliff_sources(written, count);

    if (!write_example_grid(ui, header, sources, folder / "sources.asc") ||
        !write_project(folder / "alpine.prc")) {
        std::cerr << "generate_alpine: could not write into " << folder.string() << "\n";
        return 1;
    }
    std::cerr << "generate_alpine: " << count << " source cells written to "
              << (folder / "sources.asc").string() << "\n";
    return 0;
}
