// A GeoTIFF whose records are kept beside it has the bytes of the same grid
// written without any, and its records still read back through GDAL.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "grids/grid_format.h"
#include "grids/grid_metadata.h"
#include "grids/grid_writing.h"
#include "platform/scripted_platform.h"
#include "support/temp_dir.h"

namespace velmora {
namespace {

grid_header lattice() {
    grid_header h;
    h.ncols = 3;
    h.nrows = 2;
    h.dx = h.dy = 10;
    h.xmin = 2600005;
    h.ymin = 1200005;
    h.xmax = 2600025;
    h.ymax = 1200015;
    h.zmax = 4;
    h.nodata = -9999;
    return h;
}

bool write(const std::string& path, const grid_write_options& options) {
    scripted_platform ui;
    coded_grid g;
    g.values.resize(2, 3, 4.0f);
    grid_output out;
    if (!show_outcome(ui, open_for_output(path, out))) return false;
    return show_outcome(
        ui, write_grid(ui, lattice(), std::move(out), g, path, geotiff_format, options));
}

TEST(RecordsBeside, AGeoTiffKeepsItsBytesAndItsRecordsGoBesideIt) {
    temp_dir dir;
    ASSERT_TRUE(write(dir.file("plain.tif"), grid_write_options{}));
    grid_write_options beside;
    beside.metadata = {{"COMMAND", "run"}, {"MADE_UTC", "2027-01-01T03:00:00Z"}};
    beside.records_beside = true;
    ASSERT_TRUE(write(dir.file("made.tif"), beside));
    EXPECT_EQ(read_bytes(dir.file("made.tif")), read_bytes(dir.file("plain.tif")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("made.tif.aux.xml")));
    grid_metadata back;
    std::string error;
    ASSERT_TRUE(read_grid_metadata(dir.file("made.tif"), back, error)) << error;
    EXPECT_EQ(back, beside.metadata);

    // Inside, as by default, they change the file and leave nothing beside it.
    beside.records_beside = false;
    ASSERT_TRUE(write(dir.file("inside.tif"), beside));
    EXPECT_NE(read_bytes(dir.file("inside.tif")), read_bytes(dir.file("plain.tif")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("inside.tif.aux.xml")));
}

}  // namespace
}  // namespace velmora
