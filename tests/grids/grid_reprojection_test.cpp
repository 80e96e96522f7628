// The pieces of a reprojection a user sees: the cell size left to GDAL's
// suggestion, the UTM zone proposed for a grid in degrees, the resampling
// names.

#include "grids/grid_reprojection.h"

#include <gtest/gtest.h>

#include "grids/geographic_dem.h"

namespace velmora {
namespace {

TEST(RoundedCellSize, KeepsTwoSignificantDigits) {
    const struct {
        double suggested, rounded;
    } cases[] = {
        {30.87, 31},  {27.30139, 27},      {0.926, 0.93}, {5.02, 5.0}, {9.96, 10},    {95, 95},
        {1234, 1200}, {0.000277, 0.00028}, {1, 1},        {99.5, 100}, {10.4999, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(rounded_cell_size(c.suggested), c.rounded) << c.suggested;
}

TEST(UtmZoneAt, TheZoneOfThePointNorthOrSouth) {
    const struct {
        double longitude, latitude;
        const char* zone;
    } cases[] = {
        {8.5, 46.0, "EPSG:32632"},
        {-70.6, -33.4, "EPSG:32719"},
        {-180, 10, "EPSG:32601"},
        {180, 10, "EPSG:32660"},
        {5.999, 0, "EPSG:32631"},
        {6.0, 0, "EPSG:32632"},
        {0, -0.0001, "EPSG:32731"},
        {0, 0, "EPSG:32631"},
        {181, 0, ""},
        {0, 91, ""},
        {2600000, 1200000, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utm_zone_at(c.longitude, c.latitude), c.zone) << c.longitude << " " << c.latitude;
}

TEST(ResamplingNamed, TakesOnlyItsTwoNames) {
    EXPECT_EQ(resampling_named("bilinear"), resampling::bilinear);
    EXPECT_EQ(resampling_named("nearest"), resampling::nearest);
    EXPECT_EQ(resampling_named("cubic"), std::nullopt);
    EXPECT_EQ(resampling_named("Nearest"), std::nullopt);
}

}  // namespace
}  // namespace velmora
