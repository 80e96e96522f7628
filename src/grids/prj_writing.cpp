#include "grids/prj_writing.h"

#include "grids/coordinate_system.h"

namespace velmora {

bool prepare_prj(const grid_header& header, const grid_output& grid_file, grid_output& prj,
                 std::string& error) {
    if (header.coordinate_system.empty() || grid_file.temporary_path().empty()) return true;
    const std::string& target = grid_file.target_path();
    if (same_coordinate_system(coordinate_system_beside(target), header.coordinate_system))
        return true;
    const std::string wkt = esri_wkt_of(header.coordinate_system);
    if (wkt.empty()) return true;
    if (!prj.open(prj_path_of(target), error)) return false;
    prj.write(wkt);
    return true;
}

}  // namespace velmora
