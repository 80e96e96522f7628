/*
 * Chooses a grid format from the ending of a file name, ignoring case and surrounding spaces, and
 * answers -1 for an ending it does not know.
 */
#include "grids/grid_format.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(GridFormatOf, TheLastFourCharactersChooseTheFormat) {
    struct row {
        const char* name;
        int format;
    };
    // Only spaces are trimmed: "DEM.ASC " is still format 1, while a trailing tab gives -1.
    for (auto [name, format] :
         {row{"c:\\data\\dem.asc", 1}, row{"C:\\DATA\\DEM.ASC ", 1}, row{"  dem.Asc", 1},
          row{"dem.grd", 0}, row{"/home/geo/DEM.GRD", 0}, row{".grd", 0}, row{"dem.txt", -1},
          row{"dem", -1}, row{"asc", -1}, row{"", -1}, row{"   ", -1}, row{"dem.asc.bak", -1},
          row{"dem.asc\t", -1}}) {
        EXPECT_EQ(grid_format_of(name), format) << '"' << name << '"';
    }
}

}  // namespace
}  // namespace velmora
