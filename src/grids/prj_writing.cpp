#include "grids/prj_writing.h"

#include <filesystem>
#include <system_error>

#include "grids/coordinate_system.h"

namespace velmora {

bool prepare_prj(const grid_header& header, const grid_output& grid_file,
                 file_group_replacement& side_files, std::string& error) {
    if (grid_file.temporary_path().empty()) return true;
    const std::string& target = grid_file.target_path();
    if (header.coordinate_system.empty()) {
        for (const char* ending : {".prj", ".PRJ"}) {
            const std::string stale = std::filesystem::path(target).replace_extension(ending);
            // A file or a link (the link goes, not what it points to); a
            // folder of that name is no .prj and stays.
            std::error_code ec;
            const auto kind = std::filesystem::symlink_status(stale, ec).type();
            if (kind == std::filesystem::file_type::regular ||
                kind == std::filesystem::file_type::symlink)
                side_files.remove_stale(stale);
        }
        return true;
    }
    const std::string wkt = prj_text_of(header.coordinate_system);
    if (wkt.empty()) return true;
    // The .prj there says the same, to the datum shift: it stays as it is.
    if (same_whole_coordinate_system(coordinate_system_beside(target), header.coordinate_system))
        return true;
    return side_files.add(prj_path_of(target), wkt, error);
}

}  // namespace velmora
