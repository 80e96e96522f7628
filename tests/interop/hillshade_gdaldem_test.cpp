// Our hillshade against gdaldem's on the same DEM: Horn's method with the
// sun at 315 / 45 degrees, and with multi-directional light, must give the
// same grey, to rounding.

#include <gdal.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "maps/hillshade.h"
#include "support/temp_dir.h"

namespace {

TEST(HillshadeAgainstGdaldem, SameGreyOnRandomTerrain) {
    GDALAllRegister();
    struct light_case {
        const char* options;  // of gdaldem hillshade
        velmora::sun_position sun;
    };
    const light_case lights[] = {
        {"-az 315 -alt 45", {}},
        {"-multidirectional", {315, 45, true}},
        // The altitude counts for the four suns too.
        {"-multidirectional -alt 30", {315, 30, true}},
        // Suns from other quarters: east, south-south-west low, north-west high.
        {"-az 90 -alt 45", {90, 45, false}},
        {"-az 200 -alt 20", {200, 20, false}},
        {"-az 330 -alt 75", {330, 75, false}},
    };
    constexpr int rows = 40, cols = 50;
    constexpr double cell = 5;
    velmora::value_grid dem(rows, cols);
    std::mt19937 random(14);
    std::uniform_real_distribution<float> bump(-3.0f, 3.0f);
    std::string text = "ncols 50\nnrows 40\nxllcorner 1000\nyllcorner 2000\ncellsize 5\n";
    for (int n = 0; n < rows; ++n) {
        for (int c = 0; c < cols; ++c) {
            const int r = rows - 1 - n;
            // A valley side with ridges, roughened.
            const float z =
                static_cast<float>(800 + 4.0 * r + 30 * std::sin(c / 4.0)) + bump(random);
            dem(r, c) = std::round(z * 10) / 10;
            text += std::to_string(dem(r, c)) + (c + 1 < cols ? " " : "\n");
        }
    }
    temp_dir dir;
    const std::string in = dir.write("dem.asc", text);
    for (const light_case& light : lights) {
        SCOPED_TRACE(light.options);
        const std::string out = dir.file("shade.tif");
        const std::string command =
            std::string("gdaldem hillshade -q ") + light.options + " '" + in + "' '" + out + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);

        velmora::grid_header header;
        header.ncols = cols;
        header.nrows = rows;
        header.dx = header.dy = cell;
        header.nodata = -9999;
        const auto ours = velmora::hillshade(dem, header, light.sun);

        GDALDatasetH ds = GDALOpen(out.c_str(), GA_ReadOnly);
        ASSERT_NE(ds, nullptr);
        std::vector<unsigned char> theirs(rows * cols);
        ASSERT_EQ(GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Read, 0, 0, cols, rows, theirs.data(),
                               cols, rows, GDT_Byte, 0, 0),
                  CE_None);
        GDALClose(ds);
        int compared = 0;
        // gdaldem leaves the outer frame without a value; compare the inside.
        for (int n = 1; n + 1 < rows; ++n)
            for (int c = 1; c + 1 < cols; ++c) {
                EXPECT_NEAR(ours(rows - 1 - n, c), theirs[n * cols + c], 1) << n << "," << c;
                ++compared;
            }
        EXPECT_EQ(compared, (rows - 2) * (cols - 2));
    }
}

}  // namespace
