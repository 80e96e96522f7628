#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "grids/grid.h"
#include "maps/map_inputs.h"
#include "maps/value_scale.h"
#include "tools/hazard_matrix.h"

namespace velmora {

// A map ready to paint: the result's cells with their validity, the
// hillshade and the source marks laid on the result's lattice, and the
// colour scale with its range from the valid cells.
struct prepared_map {
    grid_header header;  // the result's
    // The grids hold the cells under the pixels of a picture's frame, one a
    // pixel (row 0 its bottom row), rather than every cell (see
    // shade_map); the figures below are still those of every cell.
    bool on_pixels = false;
    value_grid values;
    grid<std::uint8_t> valid;   // 1 where the result holds a value
    grid<std::uint8_t> shade;   // 0 none, 1 ... 255 the hillshade's grey
    grid<std::uint8_t> source;  // 1 on a source cell
    bool has_shade = false;
    bool has_sources = false;
    map_quantity quantity = map_quantity::value;
    value_scale scale;
    double valid_min = 0;  // of the valid cells
    double valid_max = 0;
    std::size_t valid_cells = 0;
    std::string title;
    std::vector<std::string> caption;
    // The inputs' warnings, then those of the result's reach.
    std::vector<std::string> warnings;
    sun_position sun;
    std::optional<hazard_matrix> matrix;  // the legend of a class grid

    // The colour of the cell, with alpha 0 where neither the result nor
    // the hillshade has a value. As 0xAARRGGBB.
    std::uint32_t argb_at(int row, int col) const;
};

struct map_preparation {
    prepared_map map;
    std::string error;  // empty when prepared
};

// Checks that the DEM and the sources share the result's cell size and
// overlap it, and that the ramp exists; then lays them on the result's cells.
map_preparation prepare_map(const map_inputs& inputs, const map_style& style);

// As prepare_map, but the hillshade is left to shade_map (has_shade says one
// is due), the result's values are taken out of inputs rather than copied
// and the source grid's values are released once their cells are marked.
map_preparation prepare_unshaded_map(map_inputs& inputs, const map_style& style);

struct map_layout;

// Lays the hillshade of the inputs' DEM (or of an elevation result itself,
// as prepare_unshaded_map left it) under the map. Given the layout of a
// picture whose pixels each span several cells, the grids are first reduced
// to the cell under each pixel's centre (on_pixels) and the hillshade is
// computed for those alone: the picture is the same, pixel for pixel.
void shade_map(prepared_map& map, const map_inputs& inputs, const map_layout* picture = nullptr);

}  // namespace velmora
