// Reading and writing a 4000 x 4000 grid in both ASCII formats and as a
// tiled DEFLATE GeoTIFF, beside GDAL
// doing the same work on the same files through its command-line tools.
//
//   build/bench/grid_io_bench --benchmark_min_time=1
//
// GDAL's times include starting its process (a few tens of milliseconds).
// "gdal_read" reads the whole grid (statistics over every cell); "gdal_convert"
// reads it and writes it again in the same format.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid_format.h"
#include "grids/grid_reading.h"
#include "grids/grid_writing.h"
#include "platform/platform.h"
#include "quiet_platform.h"

namespace {

using namespace velmora;
namespace fs = std::filesystem;

constexpr int side = 4000;

using bench::quiet_platform;

// The input files and the grid they were written from, kept together because the write benchmarks
// need the header and values in memory while the read and GDAL ones need only the paths. All
// outputs go into the same folder, so removing it clears everything.
struct bench_files {
    fs::path folder;
    grid_header header;
    coded_grid grid;
    std::string esri, surfer, geotiff;

    bench_files() {
        folder = fs::temp_directory_path() / "velmora-grid-io-bench";
        fs::create_directories(folder);
        esri = (folder / "dem.asc").string();
        surfer = (folder / "dem.grd").string();
        geotiff = (folder / "dem.tif").string();

        header.tag = "DSAA";
        header.ncols = header.nrows = side;
        header.dx = header.dy = 2;
        header.xmin = 600001;
        header.ymin = 200001;
        // The extent runs from the first grid node to the last, so it spans side - 1 steps: 600001
        // + 3999 * 2 = 607999.
        header.xmax = header.xmin + (side - 1) * header.dx;
        header.ymax = header.ymin + (side - 1) * header.dy;
        header.nodata = -9999;
        // A DEM-like surface in whole decimetres, with some empty cells.
        std::mt19937 random(1);
        std::uniform_int_distribution<int> noise(-20, 20);
        grid.values.resize(side, side);
        // The noise is in tenths like the rest of the sum, so it shifts a height by at most 2.0.
        // Cell (0, 1) lies between 1498.0 and 1502.0, while (0, 0) and (1, 330), where 7 + 990 =
        // 997, get -1. The fixed seed repeats the surface from run to run.
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                grid.values(r, c) =
                    (r * 7 + c * 3) % 997 == 0
                        ? -1.0f
                        : static_cast<float>((15000 + r + c / 2 + noise(random)) / 10.0);
        // Set by hand rather than measured: -1 comes from the marked cells, and the highest
        // possible value is (15000 + 3999 + 1999 + 20) / 10 = 2101.8, inside the upper bound.
        header.zmin = -1;
        header.zmax = 2400;
        write(esri, esri_format);
        write(surfer, surfer_format);
        write(geotiff, geotiff_format);
    }
    ~bench_files() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void write(const std::string& path, int format) {
        quiet_platform ui;
        grid_output out;
        if (show_outcome(ui, open_for_output(path, out)))
            static_cast<void>(
                show_outcome(ui, write_grid(ui, header, std::move(out), grid, path, format)));
    }
};

// Built on the first call and destroyed at program exit. The benchmarks call it before their
// timing loops, so generating the grid and writing the three inputs is not measured.
bench_files& files() {
    static bench_files f;
    return f;
}

void read_ours(benchmark::State& state, const std::string& path) {
    quiet_platform ui;
    for (auto _ : state) {
        // A new grid and header for each pass, so the time includes allocating the values as well
        // as parsing them.
        value_grid values;
        grid_header header;
        if (!show_outcome(ui, read_grid(ui, values, header, "dem", path)))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(values.data());
    }
    // The rate counts bytes on disk, so for the compressed GeoTIFF it is not comparable with the
    // text formats; compare times there.
    state.SetBytesProcessed(state.iterations() * fs::file_size(path));
}

void write_ours(benchmark::State& state, int format) {
    bench_files& f = files();
    const char* name = format == esri_format      ? "ours.asc"
                       : format == geotiff_format ? "ours.tif"
                                                  : "ours.grd";
    // A name apart from the dem files, so the inputs of the read benchmarks stay as they were.
    std::string path = (f.folder / name).string();
    quiet_platform ui;
    for (auto _ : state) {
        // write_grid takes the output by move, so each pass opens the file again, and opening is
        // part of the time.
        grid_output out;
        if (!show_outcome(ui, open_for_output(path, out)) ||
            !show_outcome(ui, write_grid(ui, f.header, std::move(out), f.grid, "ours", format)))
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * fs::file_size(path));
}

void run_gdal(benchmark::State& state, const std::string& command) {
    // Turning off GDAL's auxiliary files keeps it from saving the statistics beside the grid,
    // which would let later passes answer without reading the cells.
    std::string quiet = "GDAL_PAM_ENABLED=NO " + command + " > /dev/null 2>&1";
    for (auto _ : state)
        if (std::system(quiet.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

void BM_esri_read_ours(benchmark::State& s) { read_ours(s, files().esri); }
void BM_esri_read_gdal(benchmark::State& s) { run_gdal(s, "gdalinfo -stats " + files().esri); }
void BM_esri_write_ours(benchmark::State& s) { write_ours(s, esri_format); }
void BM_esri_convert_gdal(benchmark::State& s) {
    run_gdal(s, "gdal_translate -q -of AAIGrid " + files().esri + " " +
                    (files().folder / "gdal.asc").string());
}
void BM_surfer_read_ours(benchmark::State& s) { read_ours(s, files().surfer); }
void BM_surfer_read_gdal(benchmark::State& s) { run_gdal(s, "gdalinfo -stats " + files().surfer); }
void BM_surfer_write_ours(benchmark::State& s) { write_ours(s, surfer_format); }
void BM_surfer_convert_gdal(benchmark::State& s) {
    run_gdal(s, "gdal_translate -q -of GSAG " + files().surfer + " " +
                    (files().folder / "gdal.grd").string());
}

void BM_geotiff_read_ours(benchmark::State& s) { read_ours(s, files().geotiff); }
void BM_geotiff_read_gdal(benchmark::State& s) {
    run_gdal(s, "gdalinfo -stats " + files().geotiff);
}
void BM_geotiff_write_ours(benchmark::State& s) { write_ours(s, geotiff_format); }
void BM_geotiff_convert_gdal(benchmark::State& s) {
    // The creation options make GDAL tile and compress as well; by default it writes uncompressed
    // strips, which is less work.
    run_gdal(s, "gdal_translate -q -co TILED=YES -co COMPRESS=DEFLATE " + files().geotiff + " " +
                    (files().folder / "gdal.tif").string());
}

}  // namespace

// Wall time is needed because GDAL works in a child process, whose processor time is not counted
// as this one's.
#define GRID_BENCH(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)
GRID_BENCH(BM_esri_read_ours);
GRID_BENCH(BM_esri_read_gdal);
GRID_BENCH(BM_esri_write_ours);
GRID_BENCH(BM_esri_convert_gdal);
GRID_BENCH(BM_surfer_read_ours);
GRID_BENCH(BM_surfer_read_gdal);
GRID_BENCH(BM_surfer_write_ours);
GRID_BENCH(BM_surfer_convert_gdal);
GRID_BENCH(BM_geotiff_read_ours);
GRID_BENCH(BM_geotiff_read_gdal);
GRID_BENCH(BM_geotiff_write_ours);
GRID_BENCH(BM_geotiff_convert_gdal);

BENCHMARK_MAIN();
