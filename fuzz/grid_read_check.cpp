#include "grid_read_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "grids/grid_format.h"
#include "grids/grid_reading.h"
#include "grids/markers.h"
#include "platform/scripted_platform.h"
#include "scratch_file.h"

namespace velmora::fuzzing {
namespace {

[[noreturn]] void broken(const char* promise) {
    std::fprintf(stderr, "velmora fuzz: read_grid broke its promise: %s\n", promise);
    std::abort();
}

void check_success(const scripted_platform& ui, const value_grid& values, const grid_header& header,
                   int format) {
    if (header.ncols < 1 || header.nrows < 1) broken("a grid of at least one cell");
    if (values.rows() != header.nrows || values.cols() != header.ncols)
        broken("a grid of the header's size");
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!std::isfinite(values.data()[i])) broken("finite values only");
    if (header.tag != "DSAA") broken("the tag DSAA");
    if (!(header.dx > 0) || !(header.dy > 0)) broken("cells of positive size");
    if (format == surfer_format && header.nodata != surfer_blank) broken("Surfer blank as nodata");
    if (!ui.status_text().empty() || ui.gauge() != 0) broken("an empty progress display");
}

}  // namespace

void read_grid_and_check(const std::string& file_name, const std::uint8_t* data, std::size_t size) {
    // One scratch file for the process: each target reads one kind of name.
    static const scratch_file file(file_name);
    file.write(data, size);

    scripted_platform ui;
    value_grid values;
    grid_header header;
    bool ok = read_grid(ui, values, header, file_name, file.path());
    if (ok) {
        check_success(ui, values, header, grid_format_of(file_name));
    } else {
        if (ui.message_texts().empty()) broken("a failure shown in a message box");
        if (values.size() > 4) broken("the grid released after a failure");
    }
}

}  // namespace velmora::fuzzing
