/*
 * Puts the threshold between the stem and the last extension and keeps the folder, so
 * "out/a.b.asc" with 300 gives "out/a.b_300kJ.asc".
 */
#include "tools/energy_band_files.h"

#include <filesystem>

#include "grids/number_text.h"

namespace velmora {

std::string energy_band_path(const std::string& path, double energy) {
    const std::filesystem::path p(path);
    std::filesystem::path band = p;
    band.replace_filename(p.stem().string() + "_" + short_form(energy) + "kJ" +
                          p.extension().string());
    return band.string();
}

}  // namespace velmora
