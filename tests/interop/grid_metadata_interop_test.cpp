// GDAL's own tool reads the records written with a grid, whatever the
// format: beside a text grid, inside a GeoTIFF (beside a cloud-optimised one).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid_format.h"
#include "grids/grid_writing.h"
#include "platform/scripted_platform.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

// Runs the command through the shell and returns what it prints to standard output. The exit
// status is not looked at: a tool that cannot start or fails shows itself as text that lacks what
// the test looks for.
std::string output_of(const std::string& command) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) out.append(chunk, n);
    pclose(pipe);
    return out;
}

TEST(GridMetadataInterop, GdalinfoListsTheRecordsOfEveryFormat) {
    grid_header h;
    h.tag = "DSAA";
    h.ncols = 3;
    h.nrows = 2;
    h.dx = h.dy = 10;
    h.xmin = 2600005;
    h.ymin = 1200005;
    h.xmax = 2600025;
    h.ymax = 1200015;
    h.zmax = 10;
    h.nodata = -9999;
    coded_grid g;
    g.values.resize(2, 3, 4.0f);
    // The last value holds an ampersand, angle brackets and quotes, which XML reserves, so it
    // comes back unchanged only if writing and reading agree on the escaping.
    const grid_metadata records{{"command", "angles"},
                                {"cone_slope", "33.5"},
                                {"input.dem.name", "Sion & Sierre <\"valley\">.asc"}};
    for (auto [name, cog] : {std::pair{"g.asc", false}, std::pair{"g.grd", false},
                             std::pair{"g.tif", false}, std::pair{"g.tif", true}}) {
        SCOPED_TRACE(std::string(name) + (cog ? " COG" : ""));
        // Each case gets its own folder, so the two cases named g.tif never meet in one file.
        temp_dir dir;
        scripted_platform ui;
        grid_output out;
        ASSERT_TRUE(show_outcome(ui, open_for_output(dir.file(name), out)));
        grid_write_options options;
        options.metadata = records;
        options.cloud_optimised = cog;
        ASSERT_TRUE(show_outcome(
            ui, write_grid(ui, h, std::move(out), g, name, grid_format_of(name), options)));
        // The option -mdd asks for the metadata domain by name. The path stands in single quotes
        // because a shell splits the command.
        const std::string listing = output_of("gdalinfo -mdd VELMORA '" + dir.file(name) + "'");
        // One search for the whole block checks the heading, the order of the records and that
        // nothing stands between them.
        EXPECT_NE(listing.find("Metadata (VELMORA):\n"
                               "  command=angles\n"
                               "  cone_slope=33.5\n"
                               "  input.dem.name=Sion & Sierre <\"valley\">.asc\n"),
                  std::string::npos)
            << listing;
    }
}

}  // namespace
}  // namespace velmora
