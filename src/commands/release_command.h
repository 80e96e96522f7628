#pragma once
#include <string>

#include "platform/outcome.h"
#include "tools/release_areas.h"

namespace velmora {

// Release areas from a DEM: a source point grid of the DEM's lattice whose
// release cells hold their downslope azimuth in whole degrees and all others
// -9999 (find_release_areas).

// Unsound options are refused with a critical message.
outcome release_options_refusal(const release_options& options);

// The whole command over files: options checked first, then an output that
// is the DEM itself refused before it is read. The display is ended.
outcome release_areas_file(const std::string& dem_path, const std::string& output,
                           const release_options& options, progress_sink& progress);

// The steps after the names are known and the options accepted: reads the
// DEM, finds the release areas and writes them (file_title after "Save
// file: "). The display is ended.
outcome write_release_areas(const std::string& dem_path, const std::string& output,
                            const std::string& file_title, const release_options& options,
                            progress_sink& progress);

}  // namespace velmora
