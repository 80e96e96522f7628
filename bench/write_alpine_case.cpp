// Writes the synthetic alpine ground of the cone benchmark (alpine_dem.h) as
// a project with its DEM and source grid, for runs of velmora-cli and
// velmora-mpi on the same files:
//
//   write_alpine_case FOLDER CELLS [METHOD [EXTENSION]]
//
// FOLDER/dem.asc, FOLDER/sources.asc (the border sources, each with its
// downslope azimuth, -1 elsewhere) and FOLDER/alpine.prc (cone slope 33°,
// all the source cells written, output FOLDER/output.asc; METHOD 3, the
// maximum velocity, unless given). EXTENSION tif writes the grids and names
// the output as GeoTIFFs (dem.tif, sources.tif, output.tif) instead.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "alpine_dem.h"
#include "grids/grid_format.h"
#include "grids/grid_output.h"
#include "grids/grid_writing.h"
#include "platform/scripted_platform.h"
#include "project/project_file_writer.h"
#include "project/project_parameters.h"

namespace {

bool write_values(velmora::platform& ui, const velmora::grid_header& header,
                  const velmora::value_grid& values, const std::filesystem::path& path,
                  int format) {
    velmora::coded_grid grid;
    grid.values = values;
    velmora::grid_output output;
    if (!velmora::show_outcome(ui, velmora::open_for_output(path.string(), output))) return false;
    return velmora::show_outcome(ui, velmora::write_grid(ui, header, std::move(output), grid,
                                                         path.filename().string(), format));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::cerr << "Usage: write_alpine_case FOLDER CELLS [METHOD [EXTENSION]]\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    const int cells = std::stoi(argv[2]);
    const int method = argc >= 4 ? std::stoi(argv[3]) : 3;
    const std::string ending = argc == 5 ? argv[4] : "asc";
    const int format = velmora::grid_format_of("grid." + ending);
    if (format != velmora::esri_format && format != velmora::geotiff_format) {
        std::cerr << "write_alpine_case: EXTENSION is asc or tif\n";
        return 2;
    }
    std::filesystem::create_directories(folder);

    const velmora::bench::alpine_case a = velmora::bench::alpine_ground(cells);
    velmora::value_grid sources(cells, cells);
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c) sources(r, c) = static_cast<float>(a.sources.codes(r, c));

    velmora::scripted_platform ui;
    if (!write_values(ui, a.header, a.dem, folder / ("dem." + ending), format) ||
        !write_values(ui, a.header, sources, folder / ("sources." + ending), format)) {
        std::cerr << "write_alpine_case: could not write into " << folder.string() << "\n";
        return 1;
    }
    velmora::project_parameters p;
    p.comment = "Synthetic alpine ground, " + std::to_string(cells) + " x " +
                std::to_string(cells) + " cells at 5 m";
    p.dem_file_name = "dem." + ending;
    p.source_file_name = "sources." + ending;
    p.output_file_name = "output." + ending;
    p.method = method;
    p.use_all_values = 1;
    p.cone_angle = 33;
    p.speed_factor = 1;
    p.mean_block_mass = 1000;
    std::ofstream out(folder / "alpine.prc", std::ios::binary);
    out << velmora::project_file_text(p);
    if (!out.flush()) return 1;
    std::cerr << "write_alpine_case: " << a.source_count << " sources\n";
    return 0;
}
