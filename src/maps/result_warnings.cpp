/*
 * Turns the source marks of a prepared map into flags and hands them, with the values, to the
 * reach survey.
 */
#include "maps/result_warnings.h"

namespace velmora {

source_cells source_cells_of(const prepared_map& map) {
    // Empty, not all false: make_report takes an empty list to mean that no source grid is known.
    if (!map.has_sources) return {};
    source_cells cells(map.source.size(), false);
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = map.source.data()[i] != 0;
    return cells;
}

std::vector<std::string> result_warnings(const prepared_map& map, const std::string& result_name) {
    switch (map.quantity) {
        case map_quantity::reach:
        case map_quantity::count:
        case map_quantity::energy:
        case map_quantity::velocity:
            return reach_warnings(survey_reach(map.values, map.header, source_cells_of(map)),
                                  result_name);
        default:
            return {};
    }
}

}  // namespace velmora
