#pragma once
#include "grids/grid.h"

namespace velmora::testing {

// A released grid keeps a stub of 2 x 2 cells.
inline bool released(const value_grid& g) { return g.rows() == 2 && g.cols() == 2; }
inline bool released(const code_grid& g) { return g.rows() == 2 && g.cols() == 2; }

}  // namespace velmora::testing
