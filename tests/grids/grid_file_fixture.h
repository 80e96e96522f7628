#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "grids/grid_reading.h"
#include "grids/grid_writing.h"
#include "platform/scripted_platform.h"
#include "support/folder_listing.h"
#include "support/temp_dir.h"

namespace velmora::testing {

// A grid file written into a fresh folder and read back with read_grid.
struct read_outcome {
    bool ok = false;
    grid_header header;
    value_grid values;
    scripted_platform ui;
};

inline read_outcome read_text(const temp_dir& dir, const std::string& name,
                              const std::string& bytes) {
    read_outcome r;
    std::string path = dir.write(name, bytes);
    r.ok = show_outcome(r.ui, read_grid(r.ui, r.values, r.header, name, path));
    return r;
}

// The cells of a value grid, row 0 (south) first.
inline std::vector<float> cells_of(const value_grid& g) {
    return std::vector<float>(g.data(), g.data() + g.size());
}

// The progress events only, as (text, position, visible) triples.
struct progress_step {
    std::string text;
    int position;
    bool visible;
    bool operator==(const progress_step&) const = default;
};

inline std::vector<progress_step> progress_of(const scripted_platform& ui) {
    std::vector<progress_step> out;
    for (const auto& e : ui.events()) {
        if (e.what == scripted_platform::event::kind::progress)
            out.push_back({e.text, e.position, e.visible});
        if (e.what == scripted_platform::event::kind::end_progress)
            out.push_back({"<end>", 0, false});
    }
    return out;
}

// Opens path and writes the grid; answers write_grid's result (or 1 when the
// output could not be opened).
inline int write_to(scripted_platform& ui, const std::string& path, const grid_header& header,
                    const coded_grid& grid, int format) {
    grid_output out;
    if (!show_outcome(ui, open_for_output(path, out))) return 1;
    return show_outcome(ui, write_grid(ui, header, std::move(out), grid, path, format)) ? 0 : 1;
}

}  // namespace velmora::testing
