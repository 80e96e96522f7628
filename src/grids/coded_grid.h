#pragma once
#include "grids/grid.h"

namespace velmora {

// A grid that is held either as integer codes (ready == true: prepared
// sources, reach and count results) or as real values (ready == false).
struct coded_grid {
    bool ready = false;
    code_grid codes;
    value_grid values;

    void release() {
        codes.release();
        values.release();
    }
};

}  // namespace velmora
