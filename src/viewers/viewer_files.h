#pragma once
#include <optional>
#include <string>

#include "grids/coded_grid.h"
#include "grids/grid_header.h"
#include "platform/platform.h"
#include "viewers/pixel_array.h"

namespace velmora {

inline constexpr const char* viewer_file_filter =
    "File (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*";
inline constexpr const char* viewer_open_title = "Open source point grid file";
inline constexpr const char* viewer_save_title = "Save border cliff source point grid file";
// Shown when a grid or its picture does not fit in memory.
inline constexpr const char* viewer_memory_message = "Not enough memory to show this grid!";

// A grid file opened for the view window.
struct viewed_grid {
    grid_header header;
    value_grid values;
    std::string title;  // the file's name without its folder
};

// Asks for a grid file and reads it; with a name given (the batch tool's),
// reads that file as the dialog's choice. Nothing when no file is chosen,
// the file is missing (" Does not exists!") or the read fails (the reader's
// message).
std::optional<viewed_grid> open_viewed_grid(platform& ui,
                                            const std::optional<std::string>& name = {});

// A source-point grid opened for the point eraser, held as angle codes:
// -1 no source, 0 ... 360 a source.
struct source_points {
    grid_header header;
    coded_grid grid;
    std::string title;
};

// As open_viewed_grid, then turns the values into angle codes; a value above
// 360 refuses the grid.
std::optional<source_points> open_source_points(platform& ui,
                                                const std::optional<std::string>& name = {});

// Erases every source whose block centre reads back white, marks the header's
// lowest value -1, then asks for a file and writes the codes there (ESRI for
// a name ending .asc, Surfer otherwise). Cancelling the dialog keeps the
// erasure in the grid; write failures are shown by the writer. True when the
// grid was written.
[[nodiscard]] bool save_erased_grid(platform& ui, grid_header& header, coded_grid& grid,
                                    const pixel_array& read_back);

}  // namespace velmora
