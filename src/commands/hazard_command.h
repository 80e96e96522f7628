#pragma once
#include <string>

#include "platform/outcome.h"
#include "platform/progress_sink.h"

namespace velmora {

// What a hazard map is made of.
struct hazard_request {
    std::string frequency;  // frequency of every block; the energy bands beside it
    std::string output;     // the class grid
    std::string matrix;     // CSV of the matrix; empty for the default one
    std::string zones;      // GeoPackage of the zones; empty for none
};

// Reads the frequency grids the matrix needs (every block, and the blocks
// with at least each of its energies, from the files project_passage_frequency
// wrote), classes every cell by the matrix and writes the class grid: a
// GeoTIFF with its colour table, or a text grid with a QGIS style (.qml)
// beside it; with zones, also the connected zones as polygons. A matrix that
// cannot be read, a frequency band missing or off the first one's lattice,
// or an output that is an input is refused with a message before anything
// is written. Once the classes are computed the display is to be ended after
// the messages. Nothing is shown, nothing thrown but work_stopped.
outcome hazard_classes_file(const hazard_request& request, progress_sink& progress);

}  // namespace velmora
